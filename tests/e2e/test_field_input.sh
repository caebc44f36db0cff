#!/usr/bin/env bash
# The text fields under real keys and clicks, beyond plain typing: a copy
# button still copies what its field had selected after the focus moved on,
# Qt's own editing shortcuts do nothing in the channel fields, and a
# middle-click paste of the X primary selection goes the way of the context
# menu's paste: bounded by the field's MaxLength, judged by the conversion,
# past the key filters.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Started as "tintomat", the error box's caption is "tintomat".
readonly kBoxCaption=tintomat
cp "${TINTOMAT_BIN:?TINTOMAT_BIN must name the program under test}" "$E2E_TMP/tintomat"
TINTOMAT_BIN=$E2E_TMP/tintomat

# Client coordinates: the middle of each field and button (its group box's
# place plus its own place plus half its size), and a point just inside the
# left edge of the green and blue fields, before their text.
readonly kRed=($(e2e_centre edtRed)) kGreen=($(e2e_centre edtGreen)) kBlue=($(e2e_centre edtBlue))
readonly kGreenStart=($(e2e_at edtGreen 3 10)) kBlueStart=($(e2e_at edtBlue 3 10))
readonly kHtml=($(e2e_centre edtHTMLColor)) kHtmlCopy=($(e2e_centre SpeedButton_cpHTML))
readonly kTColor=($(e2e_centre edtTColor)) kTColorCopy=($(e2e_centre SpeedButton_cpTColor))
readonly kStepperLeftArrow=($(e2e_at UpDownAllColor 7 31))
readonly kPreview=($(e2e_centre pnlPreview))
readonly kSentinel=clipboard-sentinel
readonly kWaitMs=3000

click_client() {
    xdotool mousemove --sync $((win_x + $1)) $((win_y + $2)) click "${3:-1}"
}

set_clipboard() {
    e2e_set_selection clipboard "$1"
}

# The clipboard once it no longer holds the sentinel, or after three seconds.
clipboard_after_copy() {
    e2e_wait_until "$kWaitMs" e2e_clipboard_is_not "$kSentinel" || true
    e2e_clipboard 2>/dev/null || true
}

# The preview's colour once it shows the expected one, or what it shows
# after three seconds.
preview_becomes() {
    e2e_pixel_becomes $((win_x + kPreview[0])) $((win_y + kPreview[1])) "$1" "$kWaitMs"
}

type_over() {
    e2e_type_over $((win_x + $1)) $((win_y + $2)) "$3"
}

# The program's visible windows named like the error box.
error_boxes() {
    local id
    for id in $(xdotool search --onlyvisible --name "^$kBoxCaption\$" 2>/dev/null || true); do
        [[ $id != "$((E2E_WINDOW))" ]] && echo "$id"
    done
}

e2e_start_xvfb 1920x1080x24
e2e_start_app
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"

# White, typed: the focus starts in edtRed with its text selected, and Tab
# selects the whole text of the next field.
xdotool type --delay 20 255
xdotool key Tab
xdotool type --delay 20 255
xdotool key Tab
xdotool type --delay 20 255
e2e_expect_eq "$(preview_becomes FFFFFF)" FFFFFF "the preview shows the white typed into the three fields"

# ---------------------------------------------------------------- the copy buttons

set_clipboard "$kSentinel"
xdotool key Tab Tab
click_client "${kHtmlCopy[@]}"
e2e_expect_eq "$(clipboard_after_copy)" "#FFFFFF" "Tab into the HTML field, Tab on: its copy button copies the whole text"

set_clipboard "$kSentinel"
click_client "${kRed[@]}"
xdotool key Tab Tab Tab
click_client "${kTColor[@]}"
click_client "${kHtmlCopy[@]}"
e2e_expect_eq "$(clipboard_after_copy)" "#FFFFFF" "Tab into the HTML field, a click into the TColor field: the whole text"

# The click into the TColor field just now selected nothing there.
set_clipboard "$kSentinel"
click_client "${kTColorCopy[@]}"
sleep 0.2
e2e_expect_eq "$(e2e_clipboard)" "$kSentinel" "a click into the TColor field selects nothing: its copy leaves the clipboard"

# A colour change rewrites the field, which clears what it had selected.
set_clipboard "$kSentinel"
click_client "${kRed[@]}"
xdotool key Tab Tab Tab Tab
click_client "${kStepperLeftArrow[@]}"
e2e_expect_eq "$(preview_becomes FEFEFE)" FEFEFE "the stepper's left arrow steps every channel down"
click_client "${kHtmlCopy[@]}"
sleep 0.2
e2e_expect_eq "$(e2e_clipboard)" "$kSentinel" "after the rewrite the HTML copy button leaves the clipboard"

# ---------------------------------------------------------------- editing shortcuts

# Each of these would empty "72" at one end or the other in Qt's own line
# edit; the channel field drops them as the control characters they are. A
# "1" typed at the start afterwards then makes 172.
type_over "${kRed[@]}" 72
e2e_expect_eq "$(preview_becomes 48FEFE)" 48FEFE "72 typed into the red field"
xdotool key Home ctrl+Delete ctrl+k ctrl+u ctrl+y End ctrl+BackSpace ctrl+u ctrl+y Home
xdotool type --delay 20 1
e2e_expect_eq "$(preview_becomes ACFEFE)" ACFEFE "Ctrl+Delete, Ctrl+K, Ctrl+U, Ctrl+Y and Ctrl+Backspace left 72: 1 before it makes 172"

# Keys that type no character keep their editing job: 172 becomes 12.
xdotool key Home Right Delete
e2e_expect_eq "$(preview_becomes 0CFEFE)" 0CFEFE "Home, Right and Delete remove the 7"

# ---------------------------------------------------------------- middle-click paste

# Into "0" before its text: only two characters fit by MaxLength 3, and the
# "$", which no key could type, passes: "$F0" converts to 240.
type_over "${kGreen[@]}" 0
e2e_expect_eq "$(preview_becomes 0C00FE)" 0C00FE "0 typed into the green field"
# shellcheck disable=SC2016 # a literal "$"
e2e_set_selection primary '$FFF'
click_client "${kGreenStart[@]}" 2
e2e_expect_eq "$(preview_becomes 0CF0FE)" 0CF0FE 'a middle-click paste of $FFF before the 0 makes $F0, 240'

# "a0" does not convert: the error box comes, and the channel stays.
type_over "${kBlue[@]}" 0
e2e_expect_eq "$(preview_becomes 0CF000)" 0CF000 "0 typed into the blue field"
e2e_set_selection primary a
click_client "${kBlueStart[@]}" 2
error_box_shown() {
    [[ -n $(error_boxes) ]]
}
e2e_wait_until "$kWaitMs" error_box_shown || true
box=$(error_boxes)
e2e_expect_eq "$(wc -w <<<"$box")" 1 "a middle-click paste of a before the 0 brings one error box"
if [[ -n $box ]]; then
    e2e_focus "$box"
    xdotool key Return
fi
e2e_expect_eq "$(preview_becomes 0CF000)" 0CF000 "the blue channel stays at 0 after the failed paste"

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
