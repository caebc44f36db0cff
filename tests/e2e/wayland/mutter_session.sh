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
MUTTER_GROUP=
MUTTER_INPUT_PID=

_mutter_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The test user, created once and shared with the other Wayland tests.
ensure_e2e_user() {
    id -u "$E2E_USER" >/dev/null 2>&1 && return 0
    ((EUID == 0)) || _mutter_fail "the user $E2E_USER is missing and only root can create it"
    # Another test may create it at the same moment.
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$E2E_USER" 2>/dev/null || id -u "$E2E_USER" >/dev/null
}

_desktop_env() {
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="$MUTTER_TMP/home" USER="$E2E_USER" LANG=C.UTF-8 \
        XDG_RUNTIME_DIR="$MUTTER_RUNTIME" XDG_CONFIG_HOME="$MUTTER_TMP/home/.config" \
        XDG_CACHE_HOME="$MUTTER_TMP/home/.cache" XDG_DATA_HOME="$MUTTER_TMP/home/.local/share" \
        XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-tintomat \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$MUTTER_RUNTIME/bus" GSETTINGS_BACKEND=memory \
        NO_AT_BRIDGE=0 GTK_A11Y=atspi "$@"
}

# as_desktop_user COMMAND...: runs COMMAND as the test user in the session.
as_desktop_user() {
    if ((EUID == 0)); then
        _desktop_env setpriv --reuid="$E2E_USER" --regid="$E2E_USER" --init-groups "$@"
    else
        _desktop_env "$@"
    fi
}

_mutter_on_exit() {
    local status=$?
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
    rm -rf "$MUTTER_TMP"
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

# mutter_session_start [WIDTHxHEIGHT]: starts the desktop and returns once the
# portal answers on the session bus.
mutter_session_start() {
    local size=${1:-1280x800}
    ensure_e2e_user
    mkdir -p "$MUTTER_RUNTIME" "$MUTTER_TMP/home" "$MUTTER_TMP/logs"
    chmod 700 "$MUTTER_RUNTIME"
    ((EUID == 0)) && chown "$E2E_USER:$E2E_USER" "$MUTTER_RUNTIME" "$MUTTER_TMP/home"
    chmod 777 "$MUTTER_TMP/logs"
    trap _mutter_on_exit EXIT
    # One process group for everything, so that the exit ends it all.
    setsid bash -c "$(declare -f _desktop_env as_desktop_user); $(declare -p E2E_USER MUTTER_TMP MUTTER_RUNTIME); "'
        logs=$MUTTER_TMP/logs
        as_desktop_user dbus-daemon --session --nofork --nopidfile --address="unix:path=$MUTTER_RUNTIME/bus" >"$logs/dbus" 2>&1 &
        for _ in $(seq 250); do [[ -S $MUTTER_RUNTIME/bus ]] && break; sleep 0.02; done
        as_desktop_user pipewire >"$logs/pipewire" 2>&1 &
        as_desktop_user wireplumber >"$logs/wireplumber" 2>&1 &
        as_desktop_user mutter --headless --no-x11 --wayland --wayland-display=wayland-tintomat \
            --virtual-monitor '"$size"' >"$logs/mutter" 2>&1 &
        for _ in $(seq 500); do [[ -S $MUTTER_RUNTIME/wayland-tintomat ]] && break; sleep 0.02; done
        as_desktop_user /usr/libexec/xdg-desktop-portal-gnome >"$logs/portal-gnome" 2>&1 &
        as_desktop_user /usr/libexec/xdg-desktop-portal >"$logs/portal" 2>&1 &
        wait' </dev/null &
    MUTTER_GROUP=$!
    _mutter_wait_for "the session bus" test -S "$MUTTER_RUNTIME/bus"
    _mutter_wait_for "mutter" test -S "$MUTTER_RUNTIME/wayland-tintomat"
    _mutter_wait_for "mutter's screen cast" _bus_has org.gnome.Mutter.ScreenCast
    _mutter_wait_for "the portal" _bus_has org.freedesktop.portal.Desktop
}
