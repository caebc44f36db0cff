#!/usr/bin/env bash
# The screen picker on a headless sway with XWayland, Tintomat forced onto
# Qt's xcb platform, as users who set QT_QPA_PLATFORM=xcb for every Qt
# program have it. XWayland's X server sees none of the desktop's pixels,
# so the picker reads them through the compositor all the same: a drag
# from the picker button onto the desktop picks the real colour there.
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"
# shellcheck source=SCRIPTDIR/sway_picker_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway_picker_lib.sh"

command -v Xwayland >/dev/null || e2e_fail "Xwayland is not installed (scripts/setup installs it)"
SWAY_XWAYLAND=1 sway_start $kScreenWidth $kScreenHeight "$SWAY_TMP/tile.ppm"
x11_display=$(sway_x11_display)
sway_start_app env DISPLAY="$x11_display" QT_QPA_PLATFORM=xcb
shell=$(sway_as_user swaymsg -t get_tree -r |
    jq -r --argjson pid "$SWAY_APP_PID" '[.. | objects | select(.pid? == $pid)] | first | .shell // empty')
e2e_expect_eq "$shell" xwayland "the program's window is an X11 one, shown through XWayland"

hot_x=$((2 * kTile + kDotX - kSampleOffset)) hot_y=$((2 * kTile + kDotY - kSampleOffset))
drag_to "$hot_x" "$hot_y"
release_after magnifier_shows FA8C14 3366CC
e2e_expect_eq "$(html_text)" "#FA8C14" "on xcb under XWayland: the dot's colour, not white"
e2e_expect_eq "$(magnifier_difference FA8C14 3366CC)" none "on xcb under XWayland: the magnifier shows the desktop"
e2e_expect_eq "$(wait_for_windows 1)" 1 "on xcb under XWayland: no box"
