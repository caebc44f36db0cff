# shellcheck shell=bash
# shellcheck disable=SC2034
# The screen picker's end-to-end tests on a headless GNOME desktop: Tintomat
# over a native Wayland window of one colour, its pointer driven through
# mutter's remote desktop, its fields and boxes read through the
# accessibility tree, the screen read back through mutter's own screen cast.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/picker_lib.sh"
#   picker_start [MONITOR SIZES...]    e.g. 1280x800 1024x768
#
# Sets win_x, win_y, win_w, win_h (Tintomat's window on the first monitor)
# and initial_html. The checks speak the harness's words (../harness.sh);
# picker_done ends a test whose expectations all held.
source "$(dirname "${BASH_SOURCE[0]}")/mutter_session.sh"
# shellcheck source=SCRIPTDIR/../harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"

# Each check starts a client of the accessibility bus or grabs a frame.
E2E_WAIT_STEP=0.1

readonly kBackground=3A6EC1
# Client coordinates of the picker button and the magnifier.
read -r kPickerX kPickerY <<<"$(e2e_centre SpeedButton1)"
read -r kMagnifierX kMagnifierY _ <<<"$(e2e_place Image3)"
readonly kPickerX kPickerY kMagnifierX kMagnifierY
readonly kCannotRead="Der Bildschirm kann nicht gelesen werden:"
# What screen_frame.py expects of the magnifier.
export E2E_MAGNIFIER_SIZE E2E_SAMPLED_BLOCK E2E_MAGNIFICATION E2E_CROSSHAIR

picker_done() {
    if e2e_expectations_failed; then
        exit 1
    fi
    echo "all passed"
}

# One remote-desktop session for the whole run, with a screen cast of its own
# of the first monitor for reading the screen, which ends with PipeWire.
input_count=0
start_input() {
    input_count=$((input_count + 1))
    local in=$MUTTER_WORK/input$input_count.in out=$MUTTER_WORK/input$input_count.out
    as_desktop_user mkfifo "$in" "$out"
    desktop_start "input$input_count" sh -c "exec python3 '$MUTTER_TMP/mutter_input.py' <'$in' >'$out'"
    exec 7>"$in" 8<"$out"
    screen_node=$(pointer node)
}
pointer() {
    local reply
    echo "$*" >&7
    read -r -t 10 reply <&8 || e2e_fail "mutter's remote desktop did not answer '$*'"
    echo "$reply"
}

a11y() { as_desktop_user python3 "$MUTTER_TMP/tintomat_a11y.py" "$@"; }
answer_chooser() { as_desktop_user python3 "$MUTTER_TMP/answer_chooser.py" "$@"; }

# picker_spots: after picker_start, spotX,spotY is a spot of the colour
# window clear of Tintomat's window and of the 40 x 40 square around the
# sampled pixel, and offX,offY one whose sampled pixel lies off the screen,
# which picks white.
picker_spots() {
    spotX=$((win_x + win_w + 100 < kWidth - 60 ? win_x + win_w + 100 : 100))
    spotY=$((kHeight - 200))
    offX=$((kWidth - 1)) offY=$((kHeight - 1))
    readonly spotX spotY offX offY
}

# One frame of the first monitor as raw RGB. A grab that gets no frame
# fails after a while, so that the wait around it can try again or give up,
# rather than hang the test.
readonly kGrabTimeout=10
grab_screen() {
    as_desktop_user timeout "$kGrabTimeout" gst-launch-1.0 -q pipewiresrc path="$screen_node" num-buffers=1 ! videoconvert ! \
        video/x-raw,format=RGB ! filesink location="$MUTTER_WORK/screen.rgb" >/dev/null 2>&1
}
frame() { python3 "$MUTTER_TMP/screen_frame.py" "$MUTTER_WORK/screen.rgb" "$kWidth" "$kHeight" "$@"; }

html_is() { [[ $(a11y html) == "$1" ]]; }
chooser_open() { [[ $(a11y chooser) == 1 ]]; }
box_open() { [[ $(a11y boxes | head -n 1) != 0 ]]; }
no_box_open() { [[ $(a11y boxes | head -n 1) == 0 ]]; }

press_picker() {
    pointer move $((win_x + kPickerX)) $((win_y + kPickerY)) >/dev/null
    pointer down >/dev/null
}
# drag_to X Y: moves the held pointer in two steps.
drag_to() {
    pointer move $(((win_x + kPickerX + $1) / 2)) $(((win_y + kPickerY + $2) / 2)) >/dev/null
    pointer move "$1" "$2" >/dev/null
}

screen_is_background() { grab_screen && [[ $(frame bbox "$kBackground") == none ]]; }
# mutter blends a new window in for a moment: wait until it stands still.
window=none
window_settled() {
    local previous=$window
    grab_screen || return 1
    window=$(frame bbox "$kBackground")
    [[ $window != none && $window == "$previous" ]]
}

# picker_start [MONITOR SIZES...]: the desktop, the colour window over the
# first monitor and Tintomat on it, reading the screen through the portal,
# with the environment picker_app_env adds.
picker_app_env=()
picker_start() {
    local sizes=("${@:-1280x800}")
    kWidth=${sizes[0]%x*}
    kHeight=${sizes[0]#*x}
    mutter_session_start "${sizes[@]}"
    # The programs, and the program's screen-capture modules, must be
    # readable by the test user wherever the build lies.
    cp "${TINTOMAT_BIN:?}" "$(dirname "$TINTOMAT_BIN")"/tintomat-capture-*.so "${TINTOMAT_COLOUR_WINDOW:?}" \
        "$(dirname "${BASH_SOURCE[0]}")"/*.py "$MUTTER_TMP/"
    chmod -R a+rX "$MUTTER_TMP"/*.py "$MUTTER_TMP"/tintomat* "$MUTTER_TMP/wayland-colour-window"
    start_input

    desktop_start colour "$MUTTER_TMP/wayland-colour-window" "$kBackground"
    e2e_wait_until 20000 screen_is_background || e2e_fail "the colour window never covered the screen"
    desktop_start tintomat env QT_LOGGING_RULES="$E2E_LOGGING_RULES" "${picker_app_env[@]}" QT_QPA_PLATFORM=wayland TINTOMAT_SCREEN_CAPTURE=portal \
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_WAYLAND_DISABLE_WINDOWDECORATION=1 "$MUTTER_TMP/tintomat"
    e2e_wait_until 20000 window_settled || e2e_fail "Tintomat's window never settled on the screen (last seen at $window)"
    read -r win_x win_y win_w win_h <<<"$window"
    echo "# the window lies at $win_x,$win_y, $win_w x $win_h"
    e2e_wait_until 20000 a11y html >/dev/null || e2e_fail "Tintomat never showed up in the accessibility tree"
    initial_html=$(a11y html)
}
