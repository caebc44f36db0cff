# shellcheck shell=bash
# Watches the services of a test desktop (the compositor, PipeWire,
# WirePlumber, the portals) while a test runs. A service that ends, or does
# not come up, fails the test within seconds with its name and the last
# lines of its log, instead of leaving the test to wait for something that
# service would have done and then blame the program.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/desktop_services.sh"
#   service_watch NAME PID LOG          from now on NAME must not end
#   service_wait_up NAME WHAT CHECK...  waits until CHECK succeeds, at most
#                                       kServiceUpSeconds; fails at once
#                                       should NAME end meanwhile; WHAT
#                                       names what CHECK looks for
#   service_stops NAME                  NAME is about to end on purpose
#
# A test that ends a service on purpose says so first, and only then ends
# it; otherwise the watcher takes the end for a fault:
#
#   service_stops wireplumber
#   kill -KILL "$wireplumber_pid"
#
# (On the mutter desktop, desktop_kill NAME and desktop_restart NAME in
# portal/mutter_session.sh do this.) The watcher is a background process
# that looks every 0.1 s; at an unannounced end it says which service ended,
# signals the test with USR1, whose trap ends the test, and a second later
# ends whatever the test still waits on, so that a long wait cannot hold
# the failure back. The caller's EXIT trap runs as usual (with a non-zero
# status) and should call services_unwatch.

readonly kServiceUpSeconds=5
SERVICES_DIR=$(mktemp -d "${TMPDIR:-/tmp}/tintomat-services.XXXXXX")
mkdir "$SERVICES_DIR/watched"
SERVICES_WATCHER_PID=

# _service_alive PID: the process runs (a zombie has ended).
_service_alive() {
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    [[ ${stat%% *} != Z ]]
}

_service_log_tail() {
    local log=$1
    [[ -s $log ]] || { echo "(its log is empty)"; return; }
    echo "---- the last lines of its log, $(basename "$log"):"
    tail -n 15 "$log"
}

_service_fail() {
    echo "FAIL: $1" >&2
    _service_log_tail "$2" >&2
    exit 1
}

# service_watch NAME PID LOG: the service NAME, process PID, writing to LOG.
service_watch() {
    echo "$2 $3" >"$SERVICES_DIR/watched/$1"
    [[ -n $SERVICES_WATCHER_PID ]] || _services_start_watcher
}

# service_stops NAME: NAME is about to end, and that is no fault.
service_stops() {
    rm -f "$SERVICES_DIR/watched/$1"
}

# service_pid NAME: the process id of a watched service.
service_pid() {
    local pid log
    read -r pid log <"$SERVICES_DIR/watched/$1"
    echo "$pid"
}

# service_wait_up NAME WHAT CHECK...: returns once CHECK succeeds; fails the
# test naming NAME when the service ends first or WHAT is not there within
# kServiceUpSeconds.
service_wait_up() {
    local name=$1 what=$2 pid log
    shift 2
    read -r pid log <"$SERVICES_DIR/watched/$name"
    local deadline=$((${EPOCHREALTIME/./} + kServiceUpSeconds * 1000000))
    until "$@" >/dev/null 2>&1; do
        _service_alive "$pid" || _service_fail "$name ended before $what was there" "$log"
        ((${EPOCHREALTIME/./} < deadline)) ||
            _service_fail "$name runs, but $what was not there within $kServiceUpSeconds s" "$log"
        sleep 0.02
    done
}

# The watcher has said which service ended.
_services_on_end() {
    exit 1
}

# The processes whose parent is PID.
_services_children_of() {
    local stat
    for stat in /proc/[0-9]*/stat; do
        read -r stat 2>/dev/null <"$stat" || continue
        local pid=${stat%% *}
        stat=${stat##*) }
        read -r _ ppid _ <<<"$stat"
        [[ $ppid == "$1" ]] && echo "$pid"
    done
}

_services_watch() {
    local test_pid=$1 file pid log name
    # A child that ends between its listing and the kill below must not end
    # the watcher, as errexit, which the test's shell passes on, would.
    set +e
    while sleep 0.1; do
        _service_alive "$test_pid" || exit 0
        for file in "$SERVICES_DIR"/watched/*; do
            [[ -e $file ]] || continue
            read -r pid log <"$file" 2>/dev/null || continue
            _service_alive "$pid" && continue
            # Announced in the meantime: the test ended it itself.
            [[ -e $file ]] || continue
            name=${file##*/}
            {
                echo "FAIL: $name ended while the test ran (nothing said it would)"
                _service_log_tail "$log"
            } >&2
            kill -USR1 "$test_pid" 2>/dev/null || exit 0
            # The trap runs once the test's current command returns: end
            # that command if it still waits.
            sleep 1
            local child
            for child in $(_services_children_of "$test_pid"); do
                ((child != BASHPID)) && kill -TERM "$child" 2>/dev/null || true
            done
            exit 0
        done
    done
}

_services_start_watcher() {
    trap _services_on_end USR1
    _services_watch "$$" </dev/null >/dev/null &
    SERVICES_WATCHER_PID=$!
}

# services_unwatch: ends the watching, for the caller's EXIT trap before it
# ends the services itself.
services_unwatch() {
    if [[ -n $SERVICES_WATCHER_PID ]]; then
        kill "$SERVICES_WATCHER_PID" 2>/dev/null || true
        wait "$SERVICES_WATCHER_PID" 2>/dev/null || true
        SERVICES_WATCHER_PID=
    fi
    trap - USR1
    rm -rf "$SERVICES_DIR"
}
