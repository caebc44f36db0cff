# shellcheck shell=bash
# A session bus of the test's own and the accessibility bus started from
# it, where the program and a screen reader find each other. Sourced after
# lib.sh; stop_accessibility_buses ends what it started, by its own PIDs.

A11Y_SESSION_BUS_PID=
A11Y_LAUNCHER_PID=

start_session_bus() {
    export XDG_RUNTIME_DIR=$E2E_TMP/runtime
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$E2E_TMP/bus.address" 2>"$E2E_TMP/bus.log" &
    A11Y_SESSION_BUS_PID=$!
    e2e_wait_until 5000 test -s "$E2E_TMP/bus.address" ||
        e2e_fail "the session bus did not start: $(cat "$E2E_TMP/bus.log")"
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$E2E_TMP/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

_a11y_bus_answers() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1
}

# The accessibility bus, started at once rather than when a client first
# asks for it, with the screen reader marked as on, as a desktop does when
# the user turns it on: Qt joins the bus at start-up only then.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_TMP/at-spi.log" 2>&1 &
    A11Y_LAUNCHER_PID=$!
    e2e_wait_until 5000 _a11y_bus_answers || e2e_fail "the accessibility bus did not start"
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
        string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
}

stop_accessibility_buses() {
    local pid
    for pid in $A11Y_LAUNCHER_PID $A11Y_SESSION_BUS_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
