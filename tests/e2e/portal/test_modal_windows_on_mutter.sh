#!/usr/bin/env bash
# The error box and the colour dialog on a headless GNOME desktop, the
# program running natively on Wayland: each asks mutter to stand over the
# main window (its toplevel names the main window's as its parent, as the
# trace of the program's requests shows), and mutter, told it is a modal
# dialog, places it as it places dialogs over their parent: centred across
# it, with a third of the height left over above it and two thirds below,
# not cascaded off the main window's top-left as a window of its own.
# The box comes from a "." typed into edtRed, the dialog from a double-click
# on the preview; the keys and the pointer are mutter's own, driven through
# its remote desktop, and each window is found on mutter's own screen cast
# as what changed on the screen when it came up.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/picker_lib.sh"

# Client coordinates of the middle of edtRed and of the preview.
readonly kRedField=($(e2e_centre edtRed)) kPreview=($(e2e_centre pnlPreview))
readonly kKeyEnd=ff57 kKeyPeriod=2e

picker_app_env=(WAYLAND_DEBUG=client)
picker_start 1280x800
trace=$MUTTER_TMP/logs/tintomat

# The Wayland object of the main window's toplevel: the program's first
# (libwayland 1.23 writes it as xdg_toplevel#N, earlier ones as @N).
main_toplevel=$(grep -o -m 1 'get_toplevel(new id xdg_toplevel[@#][0-9]*' "$trace" | grep -o 'xdg_toplevel[@#][0-9]*')
[[ -n $main_toplevel ]] || e2e_fail "no toplevel in the program's Wayland trace"
parented() { grep -c "xdg_toplevel[@#][0-9]*\.set_parent($main_toplevel)" "$trace" || true; }

click() {
    pointer move $((win_x + $1)) $((win_y + $2)) >/dev/null
    pointer down >/dev/null
    pointer up >/dev/null
}

# The window's place is read off what changed on the screen, which may take
# in a field's focus frame next to it.
readonly kSlack=8

# within_slack A B: A and B differ by no more than kSlack.
within_slack() { (($1 - $2 <= kSlack && $2 - $1 <= kSlack)); }

# A text cursor that blinks changes a patch no wider than this.
readonly kTextCursorWidth=3

# The screen stands still: the frame grabbed now shows nothing new against
# the one before it, or only a text cursor's blink. The last frame stays in
# screen.rgb.
screen_still() {
    local change width
    [[ -s $MUTTER_WORK/screen.rgb ]] && cp "$MUTTER_WORK/screen.rgb" "$MUTTER_WORK/previous.rgb"
    grab_screen || return 1
    [[ -s $MUTTER_WORK/previous.rgb ]] || return 1
    change=$(frame changed "$MUTTER_WORK/previous.rgb")
    [[ $change == none ]] && return 0
    read -r _ _ width _ <<<"$change"
    ((width <= kTextCursorWidth))
}

# Where the window come up since before.rgb lies, once it stands there in
# two frames in a row: mutter blends a new window in.
shown=none
shown_window_settled() {
    local previous=$shown
    grab_screen || return 1
    shown=$(frame changed "$MUTTER_WORK/before.rgb")
    [[ $shown != none && $shown == "$previous" ]]
}

# expect_over_main_window WHAT PARENTED_BEFORE: the window just come up asks
# for the main window as its parent and stands centred over it.
expect_over_main_window() {
    local what=$1 before=$2 place x y w h
    e2e_expect_eq "$(parented)" $((before + 1)) "the $what names the main window as its parent"
    cp "$MUTTER_WORK/screen.rgb" "$MUTTER_WORK/before.rgb"
    shown=none
    e2e_wait_until 10000 shown_window_settled || true
    place=$shown
    [[ $place != none ]] || e2e_fail "the $what did not show on the screen"
    read -r x y w h <<<"$place"
    echo "# the $what lies at $((x - win_x)),$((y - win_y)) from the main window's top-left, $w x $h"
    local offset="$((x - win_x)),$((y - win_y))" centred="$(((win_w - w) / 2)),$(((win_h - h) / 3))"
    within_slack $((x - win_x)) $(((win_w - w) / 2)) && within_slack $((y - win_y)) $(((win_h - h) / 3)) &&
        offset=$centred
    e2e_expect_eq "$offset" "$centred" "the $what stands centred over the main window"
}

# --- The error box ----------------------------------------------------------
# The first event of mutter's new virtual keyboard may be lost: an End
# first, harmless either way.
click "${kRedField[@]}"
pointer key "$kKeyEnd" >/dev/null
pointer key "$kKeyEnd" >/dev/null
e2e_wait_until 10000 screen_still || e2e_fail "the screen did not stand still after the click into edtRed"
before=$(parented)
pointer key "$kKeyPeriod" >/dev/null
e2e_wait_until 10000 box_open || e2e_fail "no error box after a '.' in edtRed"
expect_over_main_window "error box" "$before"
a11y close-box
e2e_wait_until 10000 no_box_open || e2e_fail "the error box did not close"

# --- The colour dialog ------------------------------------------------------
e2e_wait_until 10000 screen_still || e2e_fail "the screen did not stand still after the error box closed"
before=$(parented)
click "${kPreview[@]}"
click "${kPreview[@]}"
e2e_wait_until 10000 box_open || e2e_fail "no colour dialog after a double-click on the preview"
expect_over_main_window "colour dialog" "$before"

picker_done
