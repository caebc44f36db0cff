# shellcheck shell=bash
# shellcheck disable=SC2034
# A private GNOME-like desktop for the end-to-end tests: headless mutter on a
# virtual monitor, its own D-Bus session, PipeWire and WirePlumber, and the
# screen-cast portal with its GNOME backend, all run as the unprivileged user
# tintomat-e2e (the portal refuses callers that run as root). Everything is
# started in one process group, which is ended when the script exits.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/mutter_session.sh"
#   mutter_session_start 1280x800
#   as_desktop_user COMMAND...     # runs in the session's environment

readonly E2E_USER=tintomat-e2e
MUTTER_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tintomat-mutter.XXXXXX")
chmod 755 "$MUTTER_TMP"
MUTTER_RUNTIME=$MUTTER_TMP/runtime
# A folder the test user may write to.
MUTTER_WORK=$MUTTER_TMP/work
MUTTER_GROUP=
MUTTER_EXTRA_PIDS=()
DESKTOP=()

_mutter_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The test user, created once and shared with the other Wayland tests.
ensure_e2e_user() {
    id -u "$E2E_USER" >/dev/null 2>&1 && return 0
    ((EUID == 0)) || _mutter_fail "the user $E2E_USER is missing and only root can create it"
    # Another test may create it at the same moment.
    "$(command -v useradd || echo /usr/sbin/useradd)" --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$E2E_USER" 2>/dev/null || id -u "$E2E_USER" >/dev/null
}

# The command prefix that runs a program as the test user in the session's
# environment; it execs, so a program started with it keeps its process id.
_desktop_prefix() {
    DESKTOP=(env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$MUTTER_TMP/home" USER="$E2E_USER" LANG=C.UTF-8
        XDG_RUNTIME_DIR="$MUTTER_RUNTIME" XDG_CONFIG_HOME="$MUTTER_TMP/home/.config"
        XDG_CACHE_HOME="$MUTTER_TMP/home/.cache" XDG_DATA_HOME="$MUTTER_TMP/home/.local/share"
        XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-tintomat
        DBUS_SESSION_BUS_ADDRESS="unix:path=$MUTTER_RUNTIME/bus" GSETTINGS_BACKEND=memory GTK_A11Y=atspi)
    if ((EUID == 0)); then
        DESKTOP+=(setpriv --reuid="$E2E_USER" --regid="$(id -g "$E2E_USER")" --init-groups)
    fi
}

# as_desktop_user COMMAND...: runs COMMAND as the test user in the session.
as_desktop_user() {
    "${DESKTOP[@]}" "$@"
}

# desktop_start NAME COMMAND...: starts COMMAND in the background as the test
# user, its output in the log NAME; it is ended with the session.
desktop_start() {
    local name=$1
    shift
    "${DESKTOP[@]}" "$@" >"$MUTTER_TMP/logs/$name" 2>&1 </dev/null &
    echo $! >"$MUTTER_TMP/pids/$name"
    MUTTER_EXTRA_PIDS+=("$!")
}

# desktop_pid NAME: the process id of a program of the session.
desktop_pid() {
    cat "$MUTTER_TMP/pids/$1"
}

_mutter_on_exit() {
    local status=$?
    for pid in "${MUTTER_EXTRA_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    if [[ -n $MUTTER_GROUP ]]; then
        kill -TERM -- "-$MUTTER_GROUP" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 -- "-$MUTTER_GROUP" 2>/dev/null || break
            sleep 0.05
        done
        kill -KILL -- "-$MUTTER_GROUP" 2>/dev/null || true
    fi
    if ((status != 0)) && [[ -d $MUTTER_TMP/logs ]]; then
        for log in "$MUTTER_TMP"/logs/*; do
            echo "---- $(basename "$log") (last lines)" >&2
            tail -n 15 "$log" >&2
        done
    fi
    # The portal mounts its document store in the runtime folder; the mount
    # outlives its process, and an rm on it would fail.
    if mountpoint -q "$MUTTER_RUNTIME/doc" 2>/dev/null; then
        fusermount3 -uz "$MUTTER_RUNTIME/doc" 2>/dev/null || umount -l "$MUTTER_RUNTIME/doc" 2>/dev/null || true
    fi
    rm -rf "$MUTTER_TMP" 2>/dev/null || true
    exit "$status"
}

_mutter_wait_for() {
    local what=$1 tries
    shift
    for ((tries = 0; tries < 500; tries++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.02
    done
    _mutter_fail "$what did not come up"
}

_bus_has() {
    as_desktop_user dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

# mutter_session_start [WIDTHxHEIGHT...]: starts the desktop with one virtual
# monitor of each size, side by side from the left, and returns once the
# portal answers on the session bus.
mutter_session_start() {
    local size monitors=
    for size in "${@:-1280x800}"; do
        monitors+=" --virtual-monitor $size"
    done
    ensure_e2e_user
    _desktop_prefix
    mkdir -p "$MUTTER_RUNTIME" "$MUTTER_TMP/home" "$MUTTER_TMP/logs" "$MUTTER_TMP/pids" "$MUTTER_WORK"
    chmod 700 "$MUTTER_RUNTIME"
    ((EUID == 0)) && chown "$E2E_USER:$E2E_USER" "$MUTTER_RUNTIME" "$MUTTER_TMP/home" "$MUTTER_WORK"
    chmod 777 "$MUTTER_TMP/logs"
    trap _mutter_on_exit EXIT
    # One process group for the desktop, so that the exit ends it all.
    setsid bash -c "$(declare -p DESKTOP MUTTER_TMP MUTTER_RUNTIME); "'
        start() {
            local name=$1
            shift
            "${DESKTOP[@]}" "$@" >"$MUTTER_TMP/logs/$name" 2>&1 &
            echo $! >"$MUTTER_TMP/pids/$name"
        }
        start dbus dbus-daemon --session --nofork --nopidfile --address="unix:path=$MUTTER_RUNTIME/bus"
        for _ in $(seq 250); do [[ -S $MUTTER_RUNTIME/bus ]] && break; sleep 0.02; done
        start pipewire pipewire
        # WirePlumber gives up at once when PipeWire does not answer yet.
        for _ in $(seq 500); do [[ -S $MUTTER_RUNTIME/pipewire-0 ]] && break; sleep 0.02; done
        start wireplumber wireplumber
        start mutter mutter --headless --no-x11 --wayland --wayland-display=wayland-tintomat'"$monitors"'
        for _ in $(seq 500); do [[ -S $MUTTER_RUNTIME/wayland-tintomat ]] && break; sleep 0.02; done
        start portal-gnome /usr/libexec/xdg-desktop-portal-gnome
        start portal /usr/libexec/xdg-desktop-portal
        wait' </dev/null >"$MUTTER_TMP/logs/session" 2>&1 &
    MUTTER_GROUP=$!
    _mutter_wait_for "the session bus" test -S "$MUTTER_RUNTIME/bus"
    _mutter_wait_for "mutter" test -S "$MUTTER_RUNTIME/wayland-tintomat"
    _mutter_wait_for "mutter's screen cast" _bus_has org.gnome.Mutter.ScreenCast
    _mutter_wait_for "the portal" _bus_has org.freedesktop.portal.Desktop
}
