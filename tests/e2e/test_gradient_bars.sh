#!/usr/bin/env bash
# The gradient bars follow the track bars stepped with the keyboard: after a
# step of the blue and then of the green track bar (Shift+Tab from edtRed
# reaches scrBlue, then scrGreen; Right steps by one), every row of every bar
# on the screen ramps its own channel at the other two channels' new values.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Client coordinates of the gradient bars: 128 columns from x 34, 5 rows each,
# the red bar's top at y 72.
readonly kBarLeft=34 kBarWidth=128 kBarHeight=5 kRedBarTop=72

# ramp CHANNEL RED GREEN BLUE: one row of the bar of a channel at the colour,
# as RRGGBB words.
ramp() {
    local channel=$1 red=$2 green=$3 blue=$4 i pixels=()
    for ((i = 0; i < kBarWidth; i++)); do
        case $channel in
        red) printf -v "pixels[i]" %02X%02X%02X $((2 * i)) "$green" "$blue" ;;
        green) printf -v "pixels[i]" %02X%02X%02X "$red" $((2 * i)) "$blue" ;;
        blue) printf -v "pixels[i]" %02X%02X%02X "$red" "$green" $((2 * i)) ;;
        esac
    done
    echo "${pixels[*]}"
}

# bar_difference CHANNEL TOP RED GREEN BLUE: "none", or the first pixel of the
# bar on the screen that differs from the ramp at the colour.
bar_difference() {
    local channel=$1 top=$2 row=0 col
    local -a want got
    read -ra want <<<"$(ramp "$channel" "$3" "$4" "$5")"
    while read -ra got; do
        for ((col = 0; col < kBarWidth; col++)); do
            if [[ ${got[col]:-} != "${want[col]}" ]]; then
                echo "row $row column $((kBarLeft + col)): ${got[col]:-missing} instead of ${want[col]}"
                return
            fi
        done
        row=$((row + 1))
    done < <(e2e_pixels $((win_x + kBarLeft)) $((win_y + top)) "$kBarWidth" "$kBarHeight")
    echo none
}

# expect_bars RED GREEN BLUE WHAT
expect_bars() {
    local channel top
    while read -r channel top; do
        e2e_expect_eq "$(bar_difference "$channel" "$top" "$1" "$2" "$3")" none \
            "$channel bar at ($1, $2, $3) on all $kBarHeight rows $4"
    done <<'EOF_BARS'
red 72
green 94
blue 116
EOF_BARS
}

# step_track_bar GREEN BLUE: Shift+Tab to the previous track bar and one step
# right; returns once the red bar's first pixel, (0, GREEN, BLUE), shows that
# the program has handled the keys.
step_track_bar() {
    xdotool key shift+Tab Right
    e2e_wait_pixel $((win_x + kBarLeft)) $((win_y + kRedBarTop)) "$(printf 00%02X%02X "$1" "$2")" || true
}

e2e_start_xvfb 1920x1080x24
e2e_start_app
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"

step_track_bar 0 1
expect_bars 0 0 1 "after a step of the blue track bar"
step_track_bar 1 1
expect_bars 0 1 1 "after a step of the green track bar"

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
