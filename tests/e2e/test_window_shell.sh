#!/usr/bin/env bash
# The main window as the user first meets it: centred, of fixed client size,
# tied to its desktop entry by its window class, its three gradient bars
# drawn for the starting colour black, and a close request from the title
# bar ending the program cleanly.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# shellcheck source=SCRIPTDIR/gradient_bars.sh
source "$(dirname "${BASH_SOURCE[0]}")/gradient_bars.sh"

e2e_start_xvfb 1920x1080x24
e2e_start_app

# With no window manager there is no frame, so the client itself is centred:
# (1920 - 639) / 2 = 640 and (1080 - 320) / 2 = 380.
e2e_expect_eq "$(e2e_window_geometry)" "640 380 639 320" "639 x 320 client centred on the screen"
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"

# The window belongs to the desktop entry that names its class.
entry=$(dirname "${BASH_SOURCE[0]}")/../../res/desktop/de.tintomat.Tintomat.desktop
entry_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
[[ -n $entry_class ]] || e2e_fail "the desktop entry $entry names no StartupWMClass"
e2e_expect_eq "$(e2e_window_class)" "$entry_class" "the window's class is the entry's StartupWMClass"

while read -r channel start middle end; do
    rows=$(bar_pixels "${kBarTop[$channel]}")
    read -ra first_row <<<"$rows"
    e2e_expect_eq "${first_row[0]} ${first_row[64]} ${first_row[127]}" "$start $middle $end" \
        "$channel bar at columns 34, 98 and 161"
    e2e_expect_eq "$(bar_difference "$rows" "$(bar_ramp "$channel" 0 0 0)")" none \
        "$channel bar ramps in steps of 2 on all $kBarHeight rows"
done <<'EOF_BARS'
red 000000 800000 FE0000
green 000000 008000 00FE00
blue 000000 000080 0000FE
EOF_BARS

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
