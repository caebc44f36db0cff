#!/usr/bin/env bash
# The screen picker on a headless sway while the desktop changes under a
# held drag: an output is added, sway stops for a while and goes on, an
# output turns, and an output is switched off, which takes the pointer away
# without a release. Each time the drag either goes on picking the right
# pixel or ends as a release would; no tick writes a colour it did not see.
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"
# shellcheck source=SCRIPTDIR/sway_picker_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway_picker_lib.sh"

# A hot spot whose sampled spot is the tile's dot at (128, 128), and one
# over plain blue 20 pixels to the right.
readonly kDotHotX=$((2 * kTile + kDotX - kSampleOffset)) kDotHotY=$((2 * kTile + kDotY - kSampleOffset))
readonly kBlueHotX=$((kDotHotX + 20)) kBlueHotY=$kDotHotY

# drag_to_the_dot: a press on the picker button and a drag onto the dot,
# held once the magnifier shows it.
drag_to_the_dot() {
    drag_to $kDotHotX $kDotHotY
    e2e_wait_until 10000 magnifier_shows FA8C14 3366CC || e2e_fail "the picker never showed the dot"
}

sway_start $kScreenWidth $kScreenHeight "$SWAY_TMP/tile.ppm"
sway_start_app

# --- An output added while the drag is held ---------------------------------
# sway 1.7 goes on sending the drag's moves to the program. Later versions
# take the pointer from a drag over the desktop when an output comes, with a
# leave and no release; the drag then ends as a release would, and the
# colour seen last stays.
pointer_taken() {
    grep -c 'The compositor took the pointer from the held drag' "$SWAY_TMP/app.log" || true
}
sway_major_minor=$(sway_as_user swaymsg -t get_version -r | jq -r '"\(.major).\(.minor)"')
taken_before=$(pointer_taken)
drag_to_the_dot
sway_as_user swaymsg create_output >/dev/null
e2e_wait_until 5000 test "$(sway_as_user swaymsg -t get_outputs -r | jq length)" -eq 2 ||
    e2e_fail "sway added no output"
sway_pointer_follow_layout
sway_pointer move $kBlueHotX $kBlueHotY
release_after magnifier_shows 3366CC 3366CC
kill -0 "$SWAY_APP_PID" 2>/dev/null || e2e_fail "the program ended when an output was added mid-drag"
if [[ $sway_major_minor != 1.7 && $(pointer_taken) -gt $taken_before ]]; then
    e2e_expect_eq "$(html_text)" "#FA8C14" "an output added mid-drag, sway $sway_major_minor took the pointer: the drag ended there"
else
    e2e_expect_eq "$(html_text)" "#3366CC" "an output added mid-drag: the drag went on picking"
fi
e2e_expect_eq "$(wait_for_windows 1)" 1 "an output added mid-drag: no box"
drag_to $kBlueHotX $kBlueHotY
release_after magnifier_shows 3366CC 3366CC
e2e_expect_eq "$(html_text)" "#3366CC" "with the added output the next press picks live"

# --- sway stopped for 1.5 s mid-drag, then going on --------------------------
# The ticks meanwhile get no pixels and write nothing: no white, no box.
# Once sway goes on, the same drag picks live again.
drag_to_the_dot
kill -STOP "$SWAY_PID"
sleep 1.5
kill -CONT "$SWAY_PID"
sway_pointer move $kBlueHotX $kBlueHotY
release_after magnifier_shows 3366CC 3366CC
e2e_expect_eq "$(wait_for_windows 1)" 1 "sway stopped for 1.5 s: no box"
e2e_expect_eq "$(html_text)" "#3366CC" "sway stopped for 1.5 s: the drag picked live again once it went on"

# --- sway stopped for 3 s mid-drag -------------------------------------------
# After 2 s without pixels one box says why; the colour stays the one seen
# last, and once the box is closed the next press picks live.
drag_to_the_dot
kill -STOP "$SWAY_PID"
sleep 3
kill -CONT "$SWAY_PID"
e2e_expect_eq "$(wait_for_windows 2)" 2 "sway stopped for 3 s: one box"
sway_pointer release
sleep 0.5
e2e_expect_eq "$(wait_for_windows 2)" 2 "sway stopped for 3 s: still one box only"
grep -q 'kein Bild geliefert\|tintomat.capture.wlroots' "$SWAY_TMP/app.log" ||
    e2e_fail "the program logged nothing of the stop"
close_box
e2e_expect_eq "$(wait_for_windows 1)" 1 "the box closes"
e2e_expect_eq "$(html_text)" "#FA8C14" "sway stopped for 3 s: the colour seen last stays, no white"
drag_to $kBlueHotX $kBlueHotY
release_after magnifier_shows 3366CC 3366CC
e2e_expect_eq "$(html_text)" "#3366CC" "after the stop the next press picks live"

# --- The output turned mid-drag ----------------------------------------------
# A quarter turn each way keeps the layout's size and the window's place:
# the copies come in the output's own orientation and are turned back.
sway_stop
SWAY_OUTPUT_SETTINGS="transform 90" sway_start $kScreenHeight $kScreenWidth "$SWAY_TMP/tile.ppm"
sway_start_app
drag_to_the_dot
sway_as_user swaymsg output HEADLESS-1 transform 270 >/dev/null
sway_pointer move $kBlueHotX $kBlueHotY
e2e_wait_until 10000 magnifier_shows 3366CC 3366CC || true
sway_pointer move $kDotHotX $kDotHotY
release_after magnifier_shows FA8C14 3366CC
e2e_expect_eq "$(html_text)" "#FA8C14" "an output turned mid-drag: the dot, sampled on the turned output"
e2e_expect_eq "$(magnifier_difference FA8C14 3366CC)" none "an output turned mid-drag: the magnifier the right way up"
e2e_expect_eq "$(wait_for_windows 1)" 1 "an output turned mid-drag: no box"

# --- The output switched off mid-drag ----------------------------------------
# sway takes the pointer from the program's window and never sends the
# release, which the user gives meanwhile. The drag ends then, as a release
# would end it: moving over the desktop and over the colour wheel afterwards
# changes nothing, and no box comes.
drag_to_the_dot
sway_as_user swaymsg output HEADLESS-1 dpms off >/dev/null
sleep 0.3
sway_pointer release
sway_as_user swaymsg output HEADLESS-1 dpms on >/dev/null
sleep 0.3
sway_pointer move $kBlueHotX $kBlueHotY
sway_pointer move $((SWAY_WIN_X + 480)) $((SWAY_WIN_Y + 60))
sway_pointer move $((SWAY_WIN_X + 560)) $((SWAY_WIN_Y + 150))
sleep 1
e2e_expect_eq "$(wait_for_windows 1)" 1 "the output switched off mid-drag: no box"
e2e_expect_eq "$(html_text)" "#FA8C14" "the output switched off mid-drag: the drag ended there"
drag_to $kBlueHotX $kBlueHotY
release_after magnifier_shows 3366CC 3366CC
e2e_expect_eq "$(html_text)" "#3366CC" "after the output is back the next press picks live"
