#!/usr/bin/env bash
# The small ways of working with the colour, used as a user does: the copy
# button of the HTML field after Tab has selected it, the stepper's right
# arrow, and the colour dialog opened by a double-click on the preview, which
# comes back on the colour last chosen with OK. The program runs with an
# empty home and writes nothing there, not even the custom colours that Qt's
# colour dialog would keep in the user's settings.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Client coordinates of what the test clicks.
readonly kRedField=$(e2e_centre edtRed)
readonly kHtmlCopyButton=$(e2e_centre SpeedButton_cpHTML)
readonly kStepperRightArrow=$(e2e_at UpDownAllColor 20 31) # its right half
readonly kPreview=$(e2e_centre pnlPreview)
readonly kDialogTitle="Select Color"

export HOME=$E2E_TMP/home XDG_CONFIG_HOME=$E2E_TMP/config
mkdir -p "$HOME" "$XDG_CONFIG_HOME"

# shellcheck disable=SC2086 # the coordinates are two words on purpose
click() { xdotool mousemove --window "$E2E_WINDOW" $1 click 1; }
# shellcheck disable=SC2086
double_click() { xdotool mousemove --window "$E2E_WINDOW" $1 click --repeat 2 --delay 80 1; }

# The HTML text as the copy button hands it over: a click into edtRed, Tab
# on to edtHTMLColor, which selects all of it, and the copy button.
html_colour() {
    e2e_focus
    click "$kRedField"
    xdotool key Tab Tab Tab
    click "$kHtmlCopyButton"
    e2e_clipboard
}

# Opens the colour dialog with a double-click on the preview, gives it the
# keyboard focus and prints its window id.
open_dialog() {
    local dialog
    e2e_focus
    double_click "$kPreview"
    dialog=$(e2e_wait_window "$kDialogTitle") || e2e_fail "the double-click opened no colour dialog"
    e2e_focus "$dialog"
    echo "$dialog"
}

# Waits until the dialog has gone and gives the main window the focus back.
await_closed() {
    e2e_wait_until 10000 e2e_window_unmapped "$1" || e2e_fail "the colour dialog did not close"
    e2e_focus
}

e2e_start_xvfb 1920x1080x24
e2e_start_app

# The window starts with the focus in edtRed; Tab goes on through edtGreen
# and edtBlue to edtHTMLColor and selects its text.
xdotool key Tab Tab Tab
click "$kHtmlCopyButton"
e2e_expect_eq "$(e2e_clipboard)" "#000000" "Tab into the HTML field and its copy button copy the whole text"

click "$kStepperRightArrow"
click "$kStepperRightArrow"
e2e_expect_eq "$(html_colour)" "#020202" "two clicks on the stepper's right arrow raise every channel by two"

# The HTML field of Qt's colour dialog is reached with Alt+H. A custom colour
# is added with Alt+A, as Qt would otherwise keep it in the user's settings.
dialog=$(open_dialog)
read -r _ _ dialog_width dialog_height <<<"$(e2e_window_geometry "$dialog")"
e2e_expect_eq "$(e2e_window_geometry "$dialog")" \
    "$(((1920 - dialog_width) / 2)) $(((1080 - dialog_height) / 3)) $dialog_width $dialog_height" \
    "the dialog is centred across the screen with a third of the free height above it"
xdotool key alt+h
xdotool type "#123456"
xdotool key alt+a
sleep 0.3
xdotool key alt+h Return
await_closed "$dialog"
e2e_expect_eq "$(html_colour)" "#123456" "OK in the colour dialog sets the window's colour"

# The second opening shows the colour chosen before; Escape cancels it.
dialog=$(open_dialog)
xdotool key alt+h ctrl+c
e2e_expect_eq "$(e2e_clipboard)" "#123456" "the dialog opens again on the colour chosen with OK"
xdotool key Escape
await_closed "$dialog"
e2e_expect_eq "$(html_colour)" "#123456" "cancelling the dialog leaves the colour"

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
e2e_expect_eq "$(find "$HOME" "$XDG_CONFIG_HOME" -mindepth 1 | sort)" "" "no file written in the home or the settings folder"
