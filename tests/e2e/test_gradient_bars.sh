#!/usr/bin/env bash
# The gradient bars follow the track bars stepped with the keyboard: after a
# step of the blue and then of the green track bar (Shift+Tab from edtRed
# reaches scrBlue, then scrGreen; Right steps by one), every row of every bar
# on the screen ramps its own channel at the other two channels' new values.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# shellcheck source=SCRIPTDIR/gradient_bars.sh
source "$(dirname "${BASH_SOURCE[0]}")/gradient_bars.sh"

# expect_bars RED GREEN BLUE WHAT
expect_bars() {
    local channel
    for channel in red green blue; do
        e2e_expect_eq "$(bar_difference "$(bar_pixels "${kBarTop[$channel]}")" "$(bar_ramp "$channel" "$1" "$2" "$3")")" \
            none "$channel bar at ($1, $2, $3) on all $kBarHeight rows $4"
    done
}

# step_track_bar GREEN BLUE: Shift+Tab to the previous track bar and one step
# right; returns once the red bar's first pixel, (0, GREEN, BLUE), shows that
# the program has handled the keys.
step_track_bar() {
    xdotool key shift+Tab Right
    e2e_wait_pixel $((win_x + kBarLeft)) $((win_y + kBarTop[red])) "$(printf 00%02X%02X "$1" "$2")" || true
}

e2e_start_xvfb 1920x1080x24
e2e_start_app
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"

step_track_bar 0 1
expect_bars 0 0 1 "after a step of the blue track bar"
step_track_bar 1 1
expect_bars 0 1 1 "after a step of the green track bar"

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
