#!/usr/bin/env bash
# The screen picker where the screen cannot be read: on a sway whose IPC the
# program is not told of, forced onto the wlroots backend, the screen's
# pixels could be copied but not the pointer's place. A press on the picker
# button held for many ticks then shows one error box, attached to the main
# window, and samples nothing; once the box is closed, the next press tries
# again and shows one box again.
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"

# shellcheck source=SCRIPTDIR/sway_picker_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway_picker_lib.sh"

# "attached", or what the program asked of the compositor instead: the box's
# toplevel names the main window's as its parent, as the protocol trace of
# the program's requests shows (libwayland 1.23 writes an object as
# xdg_toplevel#N, earlier ones as xdg_toplevel@N). sway 1.7 centres every new floating window
# on the output all the same, parent or not.
box_parent() {
    if grep -q 'xdg_toplevel[@#][0-9]*\.set_parent(xdg_toplevel[@#][0-9]*)' "$SWAY_TMP/app.log"; then
        echo attached
    else
        echo "no parent asked for"
    fi
}

# A press on the picker button held for about 9 ticks, and a release off
# the window.
hold_picker() {
    sway_pointer move $((SWAY_WIN_X + kPickerX)) $((SWAY_WIN_Y + kPickerY))
    sway_pointer press
    sway_pointer move 100 100
    sleep 0.5
    sway_pointer release
}


printf 'P3 1 1 255\n51 102 204\n' >"$SWAY_TMP/background.ppm"
sway_start 1280 800 "$SWAY_TMP/background.ppm"
sway_start_app env -u SWAYSOCK TINTOMAT_SCREEN_CAPTURE=wlroots WAYLAND_DEBUG=client

hold_picker
e2e_expect_eq "$(wait_for_windows 2)" 2 "one error box at the first press, however many ticks ran"
e2e_expect_eq "$(box_parent)" attached "the box is attached to the main window"
close_box
e2e_expect_eq "$(wait_for_windows 1)" 1 "the box closes"

hold_picker
e2e_expect_eq "$(wait_for_windows 2)" 2 "the next press tries again and shows one box again"
close_box
e2e_expect_eq "$(wait_for_windows 1)" 1 "the second box closes"
kill -0 "$SWAY_APP_PID" 2>/dev/null || e2e_fail "the program ended"
