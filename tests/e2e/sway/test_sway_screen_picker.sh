#!/usr/bin/env bash
# The screen picker on a headless sway, with Tintomat a native Wayland
# client and no X display at all: a left press on the picker button, a drag
# onto the desktop outside the window and a release there take the colour 16
# pixels right of and below the pointer and show the screen around it,
# enlarged twice, with a black crosshair. Near the screen's right edge the
# sampled spot lies off the screen and gives white. Then on two outputs side
# by side, where each region is read from the output it lies on.
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"
# shellcheck source=SCRIPTDIR/sway_picker_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway_picker_lib.sh"

sway_start $kScreenWidth $kScreenHeight "$SWAY_TMP/tile.ppm"
sway_start_app

# A hot spot whose sampled spot is the dot of the tile at (128, 128), left of
# and above the window that sway centres.
hot_x=$((2 * kTile + kDotX - kSampleOffset)) hot_y=$((2 * kTile + kDotY - kSampleOffset))
((hot_x + kSquareEnd <= SWAY_WIN_X && hot_y + kSquareEnd <= SWAY_WIN_Y)) || e2e_fail "the window covers the magnified square"
drag_to "$hot_x" "$hot_y"
# The program's aiming cursor, set through Qt while the drag holds the
# pointer, is what sway draws: its black crosshair at the hot spot and the
# black square around the sampled spot, where an arrow has nothing. It is
# looked for while the button is down: once it is up, sway draws its own
# arrow out there, and a last tick may still copy that.
e2e_wait_until 10000 aiming_cursor_shows || true
e2e_expect_eq "$(aiming_cursor_colours)" 000000 \
    "the aiming cursor showed during the drag, outside the window too"
release_after magnifier_shows FA8C14 3366CC
e2e_expect_eq "$(html_text)" "#FA8C14" "HTML text: the dot's colour, sampled 16 pixels right of and below the pointer"
e2e_expect_eq "$(magnifier_difference FA8C14 3366CC)" none \
    "magnifier: the dot at the sampled block only, the blue pattern around it, the crosshair"

# A pointer 10 pixels from the right edge: the sample lies off the screen.
# Of the magnified square, from 4 pixels left of the hot spot, 14 screen
# pixels lie on the screen: magnifier columns 0 to 27.
off_screen_from=$(((10 - kSquareStart) * kMagnification))
drag_to $((kScreenWidth - 10)) 100
release_after magnifier_shows 000000 3366CC "$off_screen_from"
e2e_expect_eq "$(html_text)" "#FFFFFF" "HTML text after picking off the screen"
e2e_expect_eq "$(magnifier_difference 000000 3366CC "$off_screen_from")" none \
    "magnifier at the right edge of the screen"
sway_stop

# --- Two outputs side by side -----------------------------------------------
# Each shows the pattern from its own top-left corner, so the dots of the
# right one lie at 1280 + 20 + 64k. The window is on the left one.
sway_start $kScreenWidth $kScreenHeight "$SWAY_TMP/tile.ppm" 2
sway_start_app

# The sampled spot on the dot of the right output's tile at (128, 128), in
# the output's own place: a hot spot taken in the left one's would miss it.
drag_to $((kScreenWidth + 2 * kTile + kDotX - kSampleOffset)) $((2 * kTile + kDotY - kSampleOffset))
release_after magnifier_shows FA8C14 3366CC
e2e_expect_eq "$(html_text)" "#FA8C14" "HTML text: the dot of the right output"
e2e_expect_eq "$(magnifier_difference FA8C14 3366CC)" none "magnifier on the right output"

# A square across the two outputs' border, with no dot in it: blue from both,
# where a part not read would show black.
drag_to $((kScreenWidth - 20)) 100
release_after magnifier_shows 3366CC 3366CC
e2e_expect_eq "$(html_text)" "#3366CC" "HTML text beside the border, on the left output"
e2e_expect_eq "$(magnifier_difference 3366CC 3366CC)" none "magnifier across the border of the two outputs"
