#!/usr/bin/env bash
# The program under a real window manager, openbox, as a user meets it on a
# desktop: the outer frame centred on the screen, the focus in edtRed, a
# window whose edges do not resize it but which maximises with every control
# in its place, the error box and the colour dialog taking the focus and
# giving it back. Then with no window manager to keep the window's size, as
# under one that ignores the window's resize steps: a size change that no
# maximising explains is undone, and the size is fixed from then on.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly kScreenWidth=1920 kScreenHeight=1080
readonly kClientSize="639 320"
# Client coordinates of what the test looks at or clicks.
readonly kRedField=($(e2e_centre edtRed))
readonly kPreview=($(e2e_centre pnlPreview))
readonly kBackground=(198 100) # between the stepper and the spectrum
readonly kWaitMs=5000


# The widths of the frame openbox puts around the window: "LEFT RIGHT TOP BOTTOM".
frame_extents() {
    xprop -id "$E2E_WINDOW" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,
}

client_pixel() { e2e_pixel $((win_x + $1)) $((win_y + $2)); }
preview_is() { [[ $(client_pixel "${kPreview[@]}") == "$1" ]]; }

one_other_window() { [[ $(e2e_other_windows | wc -l) == 1 ]]; }
no_other_window() { [[ -z $(e2e_other_windows) ]]; }
focus_is() { [[ $(xdotool getwindowfocus) == "$(($1))" ]]; }
size_is() { [[ $(e2e_window_geometry | cut -d' ' -f3-) == "$1" ]]; }
size_is_not() { ! size_is "$1"; }

# A double-click on the middle of the title bar, openbox's way to maximise
# and to restore.
double_click_title() {
    xdotool mousemove --sync $((win_x + 320)) $((win_y - top / 2)) click --repeat 2 --delay 80 1
}

# expect_modal_round WHAT: the one other window that has come up takes the
# focus from the window manager; Escape closes it and the main window has the
# focus back.
expect_modal_round() {
    local what=$1 modal
    e2e_wait_until "$kWaitMs" one_other_window || e2e_fail "no window came up for $what"
    modal=$(e2e_other_windows)
    e2e_expect_eq "$(xprop -id "$modal" WM_TRANSIENT_FOR | sed -n 's/.*# //p')" "$(printf '0x%x' "$E2E_WINDOW")" \
        "the window for $what stands over the main window"
    e2e_wait_until "$kWaitMs" focus_is "$modal" || true
    e2e_expect_eq "$(xdotool getwindowfocus)" "$((modal))" "the window for $what has the focus"
    xdotool key Escape
    e2e_wait_until "$kWaitMs" no_other_window || e2e_fail "Escape did not close the window for $what"
    e2e_wait_until "$kWaitMs" focus_is "$E2E_WINDOW" || true
    e2e_expect_eq "$(xdotool getwindowfocus)" "$((E2E_WINDOW))" "the main window has the focus back after $what"
}

e2e_start_xvfb ${kScreenWidth}x${kScreenHeight}x24
e2e_start_wm
e2e_start_app
read -r win_x win_y win_width win_height <<<"$(e2e_window_geometry)"
read -r left right top bottom <<<"$(frame_extents)"
[[ -n $bottom ]] || e2e_fail "openbox put no frame extents on the window"

e2e_expect_eq "$win_width $win_height" "$kClientSize" "the client area keeps its size in the frame"
e2e_expect_eq "$((win_x - left)) $((win_y - top))" \
    "$(((kScreenWidth - (win_width + left + right)) / 2)) $(((kScreenHeight - (win_height + top + bottom)) / 2))" \
    "the outer frame ($left, $right, $top, $bottom) is centred on the screen"

# openbox focuses the new window; the program has put the focus in edtRed
# with its "0" selected, so a typed 7 replaces it.
e2e_wait_until "$kWaitMs" focus_is "$E2E_WINDOW" || true
e2e_expect_eq "$(xdotool getwindowfocus)" "$((E2E_WINDOW))" "the window manager gave the window the focus"
xdotool type 7
e2e_wait_until "$kWaitMs" preview_is 070000 || true
e2e_expect_eq "$(client_pixel "${kPreview[@]}")" 070000 "a 7 typed at start reaches edtRed and colours the preview"
e2e_expect_eq "$(e2e_copied_text $((win_x + 235)) $((win_y + 298)) $((win_x + 277)) $((win_y + 299)))" "#070000" \
    "the HTML field follows the typed 7"

# Dragging the frame's bottom-right corner, or its left edge, leaves the
# window as it was.
corner_x=$((win_x + win_width + right - 1)) corner_y=$((win_y + win_height + bottom - 1))
xdotool mousemove --sync "$corner_x" "$corner_y" mousedown 1
xdotool mousemove --sync $((corner_x + 60)) $((corner_y + 40)) sleep 0.1 mousemove --sync $((corner_x + 120)) $((corner_y + 90))
xdotool sleep 0.1 mouseup 1
edge_x=$((win_x - left)) edge_y=$((win_y + win_height / 2))
xdotool mousemove --sync "$edge_x" "$edge_y" mousedown 1
xdotool mousemove --sync $((edge_x - 60)) "$edge_y" sleep 0.1 mousemove --sync $((edge_x - 120)) "$edge_y"
xdotool sleep 0.1 mouseup 1
sleep 0.3
e2e_expect_eq "$(e2e_window_geometry)" "$win_x $win_y $kClientSize" "dragging the frame's corner and edge resizes nothing"

# Maximised, the window fills the screen below openbox's title bar; the
# controls stay where they were, and the new room shows the background.
double_click_title
e2e_wait_until "$kWaitMs" size_is_not "$kClientSize" || e2e_fail "a double-click on the title bar did not maximise the window"
e2e_expect_eq "$(xprop -id "$E2E_WINDOW" _NET_WM_STATE | grep -o 'MAXIMIZED_[A-Z]*' | sort | tr '\n' ' ')" \
    "MAXIMIZED_HORZ MAXIMIZED_VERT " "the window is maximised both ways"
read -r win_x win_y max_width max_height <<<"$(e2e_window_geometry)"
read -r left right top bottom <<<"$(frame_extents)"
e2e_expect_eq "$((max_width + left + right)) $((max_height + top + bottom))" "$kScreenWidth $kScreenHeight" \
    "maximised, the window and its frame fill the screen"
e2e_expect_eq "$(client_pixel "${kPreview[@]}")" 070000 "maximised, the preview is where it was"
e2e_expect_eq "$(client_pixel $((max_width - 10)) $((max_height - 10)))" "$(client_pixel "${kBackground[@]}")" \
    "maximised, the new room shows the window's background"
double_click_title
e2e_wait_until "$kWaitMs" size_is "$kClientSize" || e2e_fail "a second double-click on the title bar did not restore the window"
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"
read -r left right top bottom <<<"$(frame_extents)"

# The error box: a "." after the 7 in edtRed.
xdotool mousemove --sync $((win_x + kRedField[0])) $((win_y + kRedField[1])) click 1
xdotool key End
xdotool type .
expect_modal_round 'the error box'
xdotool key BackSpace
xdotool type 9
e2e_wait_until "$kWaitMs" preview_is 4F0000 || true
e2e_expect_eq "$(client_pixel "${kPreview[@]}")" 4F0000 "typing goes on in edtRed after the error box: 79"

# The colour dialog, from a double-click on the preview.
xdotool mousemove --sync $((win_x + kPreview[0])) $((win_y + kPreview[1])) click --repeat 2 --delay 80 1
expect_modal_round 'the colour dialog'
e2e_expect_eq "$(client_pixel "${kPreview[@]}")" 4F0000 "cancelling the colour dialog leaves the colour"

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
e2e_stop_xvfb

# A size change at once larger than the screen is undone before it is
# painted; a smaller one once it has settled.
for size in "4000 3000" "900 500"; do
    e2e_start_xvfb ${kScreenWidth}x${kScreenHeight}x24
    e2e_start_app
    # shellcheck disable=SC2086 # the size is two words on purpose
    xdotool windowsize "$E2E_WINDOW" $size
    e2e_wait_until "$kWaitMs" size_is "$kClientSize" || true
    e2e_expect_eq "$(e2e_window_geometry | cut -d' ' -f3-)" "$kClientSize" "a resize to $size is undone"
    e2e_expect_eq "$(xprop -id "$E2E_WINDOW" WM_NORMAL_HINTS | sed -n 's/.*maximum size: //p')" "639 by 320" \
        "after the resize to $size the size is fixed"
    e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the resize to $size"
    e2e_stop_xvfb
done
