#!/usr/bin/env bash
# sway goes away while the program runs on it: the program says in one
# German line that the connection to the Wayland display has broken and
# exits with 1.
# shellcheck source=SCRIPTDIR/sway_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"

printf 'P6\n1 1\n255\n\x33\x66\xcc' >"$SWAY_TMP/background.ppm"
sway_start 800 600 "$SWAY_TMP/background.ppm"
display=$WAYLAND_DISPLAY
sway_start_app

# Said to the library's watch over sway first, which would otherwise fail
# the test for it.
service_stops sway
kill "$SWAY_PID"
wait "$SWAY_PID" 2>/dev/null || true
SWAY_PID=
status=0
wait "$SWAY_APP_PID" || status=$?
SWAY_APP_PID=
e2e_expect_eq "$status" 1 "exit code once sway has ended"
# The backends' logs, which the tests turn on, aside.
e2e_expect_eq "$(grep -v '^tintomat\.capture\.' "$SWAY_TMP/app.log")" \
    "tintomat: Die Verbindung zur Wayland-Anzeige \"$display\" ist abgebrochen." \
    "the one line on standard error once sway has ended"
