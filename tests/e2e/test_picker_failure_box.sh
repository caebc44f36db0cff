#!/usr/bin/env bash
# A press on the picker button where nothing can read the screen: the first
# tick shows the box that says why, and the box takes the release. Once the
# user has released the button and closed the box, picking is over: the
# window shows its own cursors again, not the 32 x 32 picking cursor.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

read -r kPickerX kPickerY <<<"$(e2e_centre SpeedButton1)"
read -r kFieldX kFieldY <<<"$(e2e_centre edtRed)"
readonly kPickerX kPickerY kFieldX kFieldY

cursor() {
    _e2e_tool x11-cursor
}

cursor_is() {
    [[ $(cursor) == "$1" ]]
}

cursor_is_not() {
    [[ $(cursor) != "$1" ]]
}

box_shown() {
    [[ -n $(e2e_other_windows) ]]
}

box_gone() {
    [[ -z $(e2e_other_windows) ]]
}

e2e_start_xvfb 1280x800x24
TINTOMAT_SCREEN_CAPTURE=null e2e_start_app
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"

# The field's cursor, once the program has set it for the pointer over it.
outside_cursor=$(cursor)
xdotool mousemove --sync $((win_x + kFieldX)) $((win_y + kFieldY))
e2e_wait_until 5000 cursor_is_not "$outside_cursor" || e2e_fail "the cursor over the field is the desktop's"
field_cursor=$(cursor)

# pick_into_box BUTTON: presses the button on the picker button, releases it
# once the box shows and closes the box with Return.
pick_into_box() {
    local box
    xdotool mousemove --sync $((win_x + kPickerX)) $((win_y + kPickerY)) mousedown "$1"
    e2e_wait_until 5000 box_shown || e2e_fail "no box after the press of button $1 on the picker button"
    box=$(e2e_other_windows | head -n 1)
    xdotool mouseup "$1"
    e2e_focus "$box"
    xdotool key Return
    e2e_wait_until 5000 box_gone || e2e_fail "the box did not close"
}

# The left button, which the picker button captures, and the middle one,
# which it does not.
for button in 1 2; do
    pick_into_box "$button"
    xdotool mousemove --sync $((win_x + kFieldX)) $((win_y + kFieldY))
    e2e_wait_until 2000 cursor_is "$field_cursor" || true
    e2e_expect_eq "$(cursor)" "$field_cursor" "the field's own cursor over it once the box is closed, button $button"
done
