#!/usr/bin/env bash
# Typing colour values into the running program with real key events: the
# HTML and TColor fields follow (read back through their copy buttons and the
# clipboard), the preview panel shows the colour, the channel fields drop the
# clipboard shortcuts, and a "." brings the error box, after which the user is
# back in the field and the program goes on.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The application title is the program file's name with its first letter kept
# and the rest in lower case; started as TINTOMAT, as the file is called on
# Windows, the error box's caption reads Tintomat.
readonly kBoxCaption=Tintomat
cp "${TINTOMAT_BIN:?TINTOMAT_BIN must name the program under test}" "$E2E_TMP/TINTOMAT"
TINTOMAT_BIN=$E2E_TMP/TINTOMAT

# Client coordinates of the middle of the fields and buttons used here.
readonly kRed=($(e2e_centre edtRed)) kGreen=($(e2e_centre edtGreen)) kBlue=($(e2e_centre edtBlue))
readonly kHexRed=($(e2e_centre edtRGBRed)) kHexGreen=($(e2e_centre edtRGBGreen)) kHexBlue=($(e2e_centre edtRGBBlue))
readonly kHtml=($(e2e_centre edtHTMLColor)) kHtmlCopy=($(e2e_centre SpeedButton_cpHTML))
readonly kTColor=($(e2e_centre edtTColor)) kTColorCopy=($(e2e_centre SpeedButton_cpTColor))
readonly kPreview=($(e2e_centre pnlPreview))
readonly kSentinel=clipboard-sentinel
readonly kWaitMs=3000

click_client() {
    xdotool mousemove --sync $((win_x + $1)) $((win_y + $2)) click 1
}

# Puts the clipboard in a known state that the program does not own.
set_clipboard() {
    e2e_set_selection clipboard "$1"
}

# The clipboard once it no longer holds the sentinel, or the sentinel.
clipboard_after_copy() {
    e2e_wait_until "$kWaitMs" clipboard_copied || true
    e2e_clipboard 2>/dev/null || true
}

clipboard_copied() {
    local text
    text=$(e2e_clipboard 2>/dev/null || true)
    [[ $text != "$kSentinel" && -n $text ]]
}

# read_free_field FIELD_X FIELD_Y BUTTON_X BUTTON_Y: the whole text of the
# HTML or TColor field, selected and copied with its copy button.
read_free_field() {
    set_clipboard "$kSentinel"
    click_client "$1" "$2"
    xdotool key ctrl+a
    click_client "$3" "$4"
    clipboard_after_copy
}

# The preview panel's colour as RRGGBB, once it shows the expected one (or
# what it shows after a few seconds).
preview_becomes() {
    e2e_pixel_becomes $((win_x + kPreview[0])) $((win_y + kPreview[1])) "$1" "$kWaitMs"
}

# type_over FIELD_X FIELD_Y TEXT: clicks into a channel field, selects its
# whole text with Home and Shift+End and types over it.
type_over() {
    e2e_type_over $((win_x + $1)) $((win_y + $2)) "$3"
}

# expect_colour HTML TCOLOR WHAT
expect_colour() {
    e2e_expect_eq "$(preview_becomes "${1#\#}")" "${1#\#}" "preview shows $1 $3"
    e2e_expect_eq "$(read_free_field "${kHtml[@]}" "${kHtmlCopy[@]}")" "$1" "HTML text $3"
    e2e_expect_eq "$(read_free_field "${kTColor[@]}" "${kTColorCopy[@]}")" "$2" "TColor text $3"
}

# The program's visible windows with the given caption other than the main
# window (xdotool's search ignores case, so the caption is checked exactly).
other_windows_named() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true); do
        [[ $id == "$((E2E_WINDOW))" ]] && continue
        [[ $(xdotool getwindowname "$id") == "$1" ]] && echo "$id"
    done
}

# Waits for the error box and prints its window id.
wait_for_box() {
    e2e_wait_until "$kWaitMs" box_shown || true
    other_windows_named "$kBoxCaption"
}

box_shown() {
    [[ -n $(other_windows_named "$kBoxCaption") ]]
}

main_window_focused() {
    [[ $(xdotool getwindowfocus) == "$((E2E_WINDOW))" ]]
}

box_gone() {
    e2e_wait_until "$kWaitMs" e2e_window_unmapped "$1"
}

# expect_error_box WHAT: one box captioned with the application title, owned
# by the program; OK closes it and the main window has the keyboard again.
expect_error_box() {
    local box focus
    box=$(wait_for_box)
    [[ -n $box ]] || e2e_fail "no error box \"$kBoxCaption\" after $1"
    e2e_expect_eq "$(wc -w <<<"$box")" 1 "one error box after $1"
    e2e_expect_eq "$(xdotool getwindowname "$box")" "$kBoxCaption" "error box caption after $1"
    e2e_expect_eq "$(xdotool getwindowpid "$box")" "$E2E_APP_PID" "the box belongs to the program"
    # With no window manager, the program gives the box the focus itself.
    focus=$(xdotool getwindowfocus)
    if [[ $focus != "$box" ]]; then
        echo "# the box did not take the focus itself; focusing it" >&2
        e2e_focus "$box"
    fi
    xdotool key Return
    box_gone "$box" || e2e_fail "the error box is still open after Return"
    # The program activates the main window again itself, which the X server
    # may carry out a moment after the box is gone; note it when it does not.
    e2e_wait_until "$kWaitMs" main_window_focused || true
    focus=$(xdotool getwindowfocus)
    e2e_expect_eq "$focus" "$((E2E_WINDOW))" "the main window has the focus again after the box closed"
    [[ $focus == "$((E2E_WINDOW))" ]] || e2e_focus
}

e2e_start_xvfb 1920x1080x24
e2e_start_app
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"

# At start the focus is in edtRed with its "0" selected.
xdotool type --delay 20 200
expect_colour "#C80000" 200 "after typing 200 into the red field"

type_over "${kGreen[@]}" 100
expect_colour "#C86400" 25800 "after typing 100 into the green field"

# "0" over the hexadecimal field's start "0", then a lower-case "c": 12.
type_over "${kHexBlue[@]}" 0c
expect_colour "#C8640C" 812232 "after typing 0c into the blue hex field"

type_over "${kHexRed[@]}" f
expect_colour "#0F640C" 812047 "after typing f into the red hex field"

# The clipboard shortcuts arrive as control characters, which the channel
# fields drop: a paste leaves the field, and a copy the clipboard, as it was.
set_clipboard 99
click_client "${kBlue[@]}"
xdotool key Home shift+End ctrl+v ctrl+c ctrl+x
xdotool type --delay 20 1
e2e_expect_eq "$(preview_becomes 0F6401)" 0F6401 "Ctrl+V, Ctrl+C and Ctrl+X did nothing before the 1 in the blue field"
e2e_expect_eq "$(e2e_clipboard)" 99 "the clipboard keeps what it held"
expect_colour "#0F6401" 91151 "after typing 1 into the blue field"

# "7" takes effect, "." brings the box; afterwards the field still has the
# focus with the caret after the ".": Backspace and "9" make 79.
type_over "${kRed[@]}" 7.
expect_error_box 'typing 7. into the red field'
e2e_expect_eq "$(preview_becomes 076401)" 076401 "preview still shows the colour of the accepted 7"
xdotool key BackSpace
xdotool type --delay 20 9
e2e_expect_eq "$(preview_becomes 4F6401)" 4F6401 "typing goes on in the red field after the box: 79"

# The hexadecimal field's box, and emptying the field after it gives 0.
type_over "${kHexGreen[@]}" .
expect_error_box 'typing . into the green hex field'
xdotool key BackSpace
expect_colour "#4F0001" 65615 "after deleting the . from the green hex field"

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
