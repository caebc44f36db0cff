#!/usr/bin/env bash
# sway lost while the program starts on it: a display socket that passes
# the program's own check on to sway and closes every connection after
# that one, Qt's among them. The program says in one German line that the
# Wayland display does not open and exits with 1.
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
grep -qs ready "$SWAY_TMP/stub.out" || sway_fail "the stub display did not start"
# The program runs as the session's user, who must be able to connect.
((EUID == 0)) && chown "$SWAY_USER" "$SWAY_RUNTIME/wayland-lost"

program=$(sway_user_program "$TINTOMAT_BIN")
WAYLAND_DISPLAY=wayland-lost
_sway_user_prefix
status=0
"${SWAY_USER_PREFIX[@]}" QT_QPA_PLATFORM=wayland timeout 20 "$program" >"$SWAY_TMP/stdout" 2>"$SWAY_TMP/stderr" || status=$?
sway_expect_eq "$status" 1 "exit code"
sway_expect_eq "$(cat "$SWAY_TMP/stderr")" \
    "tintomat: Die Wayland-Anzeige \"wayland-lost\" lässt sich nicht öffnen. Das Programm braucht eine Desktop-Sitzung." \
    "the one line on standard error"
