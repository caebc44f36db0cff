# shellcheck shell=bash
# shellcheck disable=SC2034
# A private GNOME-like desktop for the end-to-end tests: headless mutter on a
# virtual monitor, its own D-Bus session, PipeWire and WirePlumber, and the
# screen-cast portal with its GNOME backend, all run as the unprivileged user
# tintomat-e2e (the portal refuses callers that run as root). The services
# are started in one process group, which is ended when the script exits.
# They run on their own configuration, which needs no logind, no system bus
# and no realtime scheduling, as on a bare container: the machine's own
# settings stay as they are.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/mutter_session.sh"
#   mutter_session_start 1280x800
#   as_desktop_user COMMAND...     # runs in the session's environment
#   desktop_start NAME COMMAND...  # a program of the test, in the session
#
# The services are watched (../desktop_services.sh): one that ends, or does
# not come up within 5 s, fails the test at once, named. Their names are
# dbus, pipewire, wireplumber, mutter, portal-gnome (the GNOME backend) and
# portal (xdg-desktop-portal). A test that ends one on purpose does it
# through the harness, which then stops watching it:
#
#   desktop_kill NAME [SIGNAL]     # ends the service, KILL by default
#   desktop_restart NAME           # starts it again, returns once it is up
#
# Killing pipewire ends wireplumber too (it quits without PipeWire); bring
# both back with desktop_restart pipewire, then desktop_restart wireplumber.

MUTTER_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tintomat-mutter.XXXXXX")
chmod 755 "$MUTTER_TMP"
MUTTER_RUNTIME=$MUTTER_TMP/runtime
# A folder the test user may write to.
MUTTER_WORK=$MUTTER_TMP/work
MUTTER_GROUP=
MUTTER_LAUNCH=
MUTTER_EXTRA_PIDS=()
DESKTOP=()
# shellcheck source=SCRIPTDIR/../desktop_services.sh
source "$(dirname "${BASH_SOURCE[0]}")/../desktop_services.sh"

# shellcheck source=SCRIPTDIR/../harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

# shellcheck source=SCRIPTDIR/../e2e_user.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_user.sh"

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
    services_unwatch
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

_bus_has() {
    as_desktop_user dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}

# The session's own settings, in its configuration folder: WirePlumber
# watches no login seats (there is no logind to ask: WirePlumber 0.4 would
# quit at once) and no Bluetooth (there is no system bus); PipeWire's
# clients ask for no realtime scheduling, which would go to RTKit through
# the portal and wait for a system bus that is not there.
_mutter_write_config() {
    local config=$MUTTER_TMP/home/.config conf
    mkdir -p "$config/wireplumber/bluetooth.lua.d" "$config/wireplumber/wireplumber.conf.d" \
        "$config/pipewire/client.conf.d"
    # WirePlumber 0.4 reads Lua; only its Bluetooth monitor asks logind.
    echo 'bluez_monitor.enabled = false' >"$config/wireplumber/bluetooth.lua.d/80-test-desktop.lua"
    # WirePlumber 0.5 reads profiles; 0.4 passes over this section.
    cat >"$config/wireplumber/wireplumber.conf.d/80-test-desktop.conf" <<'EOF'
wireplumber.profiles = {
  main = {
    support.logind = disabled
    monitor.bluez = disabled
    monitor.bluez.seat-monitoring = disabled
  }
}
EOF
    echo 'context.properties = { module.rt = false }' >"$config/pipewire/client.conf.d/80-test-desktop.conf"
    # PipeWire 0.3's daemon loads its realtime module whatever the properties
    # say, and a restarted one would wait half a minute on RTKit through the
    # portal: the daemon gets a copy of its configuration without it.
    local system
    for system in /etc/pipewire/pipewire.conf /usr/share/pipewire/pipewire.conf; do
        [[ -r $system ]] || continue
        python3 "$(dirname "${BASH_SOURCE[0]}")/without_module.py" libpipewire-module-rt \
            <"$system" >"$config/pipewire/pipewire.conf"
        break
    done
}

# The process group of the services: a shell that starts each command it is
# sent, so that the group also takes in those started in the middle of a
# test, and whatever they start in turn.
_mutter_start_launcher() {
    mkfifo "$MUTTER_TMP/launch"
    setsid bash -c '
        exec 3<"$1"
        while read -r name <&3; do
            mapfile -d "" -t command <"$2/commands/$name"
            "${command[@]}" >>"$2/logs/$name" 2>&1 </dev/null &
            echo $! >"$2/pids/$name.new"
            mv "$2/pids/$name.new" "$2/pids/$name"
        done
        wait' launcher "$MUTTER_TMP/launch" "$MUTTER_TMP" </dev/null >"$MUTTER_TMP/logs/session" 2>&1 &
    MUTTER_GROUP=$!
    exec {MUTTER_LAUNCH}>"$MUTTER_TMP/launch"
}

# _desktop_service NAME COMMAND...: starts a service of the session as the
# test user, in the services' process group, and watches it.
_desktop_service() {
    local name=$1 tries
    shift
    rm -f "$MUTTER_TMP/pids/$name"
    [[ -e $MUTTER_TMP/logs/$name ]] && echo "---- $name started again" >>"$MUTTER_TMP/logs/$name"
    printf '%s\0' "${DESKTOP[@]}" "$@" >"$MUTTER_TMP/commands/$name"
    echo "$name" >&"$MUTTER_LAUNCH"
    for ((tries = 0; tries < 250; tries++)); do
        [[ -s $MUTTER_TMP/pids/$name ]] && break
        sleep 0.02
    done
    [[ -s $MUTTER_TMP/pids/$name ]] || e2e_fail "the session did not start $name"
    service_watch "$name" "$(<"$MUTTER_TMP/pids/$name")" "$MUTTER_TMP/logs/$name"
}

_pipewire_answers() { as_desktop_user timeout 3 pw-cli info 0; }
_wireplumber_joined() { as_desktop_user timeout 3 pw-cli ls Client | grep -q WirePlumber; }

# _desktop_bring_up NAME: starts the service NAME and returns once it does
# its work.
_desktop_bring_up() {
    local name=$1
    case $name in
    dbus)
        _desktop_service dbus dbus-daemon --session --nofork --nopidfile --address="unix:path=$MUTTER_RUNTIME/bus"
        service_wait_up dbus "its socket" test -S "$MUTTER_RUNTIME/bus"
        ;;
    pipewire)
        _desktop_service pipewire pipewire
        service_wait_up pipewire "an answer from it" _pipewire_answers
        ;;
    wireplumber)
        # WirePlumber gives up at once when PipeWire does not answer yet.
        _desktop_service wireplumber wireplumber
        service_wait_up wireplumber "its client in PipeWire" _wireplumber_joined
        ;;
    mutter)
        _desktop_service mutter mutter --headless --no-x11 --wayland --wayland-display=wayland-tintomat \
            "${MUTTER_MONITORS[@]}"
        service_wait_up mutter "its Wayland socket" test -S "$MUTTER_RUNTIME/wayland-tintomat"
        service_wait_up mutter "its screen cast on the bus" _bus_has org.gnome.Mutter.ScreenCast
        ;;
    portal-gnome)
        _desktop_service portal-gnome /usr/libexec/xdg-desktop-portal-gnome
        service_wait_up portal-gnome "its name on the bus" _bus_has org.freedesktop.impl.portal.desktop.gnome
        ;;
    portal)
        # Only once the backend owns its name: else the bus would start a
        # second backend for the portal, which loses the race for the name.
        _desktop_service portal /usr/libexec/xdg-desktop-portal
        service_wait_up portal "its name on the bus" _bus_has org.freedesktop.portal.Desktop
        ;;
    *) e2e_fail "no service $name in the test desktop" ;;
    esac
}

# desktop_kill NAME [SIGNAL]: ends a service of the session on purpose.
desktop_kill() {
    local name=$1 signal=${2:-KILL} pid
    pid=$(service_pid "$name")
    service_stops "$name"
    # WirePlumber quits when its PipeWire goes.
    [[ $name == pipewire ]] && service_stops wireplumber
    kill "-$signal" "$pid"
}

# desktop_restart NAME: starts a service of the session again, after
# desktop_kill, and returns once it is up.
desktop_restart() {
    _desktop_bring_up "$1"
}

# mutter_session_start [WIDTHxHEIGHT...]: starts the desktop with one virtual
# monitor of each size, side by side from the left, and returns once the
# portal answers on the session bus.
MUTTER_MONITORS=()
mutter_session_start() {
    local size service
    for size in "${@:-1280x800}"; do
        MUTTER_MONITORS+=(--virtual-monitor "$size")
    done
    e2e_user_ready
    _desktop_prefix
    mkdir -p "$MUTTER_RUNTIME" "$MUTTER_TMP/home" "$MUTTER_TMP/logs" "$MUTTER_TMP/pids" "$MUTTER_TMP/commands" \
        "$MUTTER_WORK"
    _mutter_write_config
    chmod 700 "$MUTTER_RUNTIME"
    ((EUID == 0)) && chown -R "$E2E_USER:$E2E_USER" "$MUTTER_RUNTIME" "$MUTTER_TMP/home" "$MUTTER_WORK"
    chmod 777 "$MUTTER_TMP/logs"
    trap _mutter_on_exit EXIT
    _mutter_start_launcher
    for service in dbus pipewire wireplumber mutter portal-gnome portal; do
        _desktop_bring_up "$service"
    done
}
