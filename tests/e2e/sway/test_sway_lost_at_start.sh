#!/usr/bin/env bash
# sway lost while the program starts on it: a display socket that passes
# the program's own check on to sway and closes every connection after
# that one, Qt's among them. The program ends with a German line that says
# the Wayland display does not open or its connection has broken, and exit
# code 1.
# shellcheck source=SCRIPTDIR/sway_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"

printf 'P6\n1 1\n255\n\x33\x66\xcc' >"$SWAY_TMP/background.ppm"
sway_start 800 600 "$SWAY_TMP/background.ppm"

python3 "$(dirname "${BASH_SOURCE[0]}")/../tools/socket-stub.py" once "$SWAY_RUNTIME/wayland-lost" \
    "$SWAY_RUNTIME/$WAYLAND_DISPLAY" >"$SWAY_TMP/stub.out" &
for ((tries = 0; tries < 250; tries++)); do
    grep -qs ready "$SWAY_TMP/stub.out" && break
    sleep 0.02
done
grep -qs ready "$SWAY_TMP/stub.out" || e2e_fail "the stub display did not start"
# The program runs as the session's user, who must be able to connect.
((EUID == 0)) && chown "$SWAY_USER" "$SWAY_RUNTIME/wayland-lost"

program=$(sway_user_program "$TINTOMAT_BIN")
WAYLAND_DISPLAY=wayland-lost
_sway_user_prefix
status=0
"${SWAY_USER_PREFIX[@]}" QT_QPA_PLATFORM=wayland timeout 20 "$program" >"$SWAY_TMP/stdout" 2>"$SWAY_TMP/stderr" || status=$?
e2e_expect_eq "$status" 1 "exit code"
# Qt finds the connection broken while it starts, or a moment after, once
# it has made up a screen; either way the program's line comes last.
said=$(tail -n 1 "$SWAY_TMP/stderr")
case $said in
"tintomat: Die Wayland-Anzeige \"wayland-lost\" lässt sich nicht öffnen. Das Programm braucht eine Desktop-Sitzung." | \
    "tintomat: Die Verbindung zur Wayland-Anzeige \"wayland-lost\" ist abgebrochen.")
    e2e_expect_eq "$said" "$said" "the program's line, last on standard error"
    ;;
*)
    e2e_expect_eq "$(cat "$SWAY_TMP/stderr")" "one of the program's lines" "the program's line, last on standard error"
    ;;
esac
