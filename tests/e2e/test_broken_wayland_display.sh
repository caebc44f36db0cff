#!/usr/bin/env bash
# With both WAYLAND_DISPLAY and DISPLAY set, a Wayland display that takes
# the connection but then closes it at once, as a compositor that is going
# away does, or never answers, as a hung one, leaves the program on X11: its
# window comes up on the X display, and closing it ends the program with 0.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

real_bin=${TINTOMAT_BIN:?TINTOMAT_BIN must name the program under test}
runtime=$E2E_TMP/wayland-runtime
mkdir -p "$runtime"
chmod 700 "$runtime"

e2e_start_xvfb 640x480x24

while IFS='|' read -r mode what; do
    python3 "$(dirname "${BASH_SOURCE[0]}")/tools/socket-stub.py" "$mode" "$runtime/wayland-$mode" \
        >"$E2E_TMP/stub-$mode.out" &
    stub=$!
    e2e_wait_until 5000 grep -qs ready "$E2E_TMP/stub-$mode.out" || e2e_fail "the stub compositor did not start"
    # The program chooses its Qt platform itself, as on a desktop.
    TINTOMAT_BIN=$E2E_TMP/tintomat-$mode
    printf '#!/bin/sh\nexec env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR=%q WAYLAND_DISPLAY=wayland-%s %q "$@"\n' \
        "$runtime" "$mode" "$real_bin" >"$TINTOMAT_BIN"
    chmod +x "$TINTOMAT_BIN"
    e2e_start_app
    e2e_expect_eq "$(e2e_close_request)" 0 "exit code once the window on X11 is closed, with $what"
    kill "$stub"
    wait "$stub" 2>/dev/null || true
done <<EOF_CASES
close|a Wayland socket that closes at once
silent|a Wayland socket that never answers
EOF_CASES
