# shellcheck shell=bash
# It is a library: its variables and optional arguments serve the scripts
# that source it.
# shellcheck disable=SC2034,SC2119,SC2120
# Helpers for Tintomat's end-to-end tests: a private Xvfb, the real program in
# it, and ways to look at the screen and the clipboard as a user would.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#
# Needs TINTOMAT_E2E_TOOLS, the folder of the x11-* helpers, and, for
# e2e_start_app, TINTOMAT_BIN, the program to start. Everything started here
# is stopped when the script exits; the script fails if any expectation did.

set -euo pipefail

# shellcheck source=SCRIPTDIR/harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"

# The runs do not depend on the machine's language settings, and the program
# finds no session bus: without one Qt would have dbus-launch start a bus,
# which writes into the home folder.
export LC_ALL=C.UTF-8
unset LANGUAGE
export DBUS_SESSION_BUS_ADDRESS=${DBUS_SESSION_BUS_ADDRESS:-disabled:}

E2E_SCREENSHOT_KEPT=
E2E_XVFB_PID=
E2E_WM_PID=
E2E_APP_PID=
E2E_APP_JOB=
E2E_WINDOW=
E2E_MAP_NS=
E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tintomat-e2e.XXXXXX")

_e2e_tool() {
    "${TINTOMAT_E2E_TOOLS:?TINTOMAT_E2E_TOOLS must name the folder of the x11-* tools}/$1" "${@:2}"
}

_e2e_app_running() {
    [[ -n $E2E_APP_PID && ! -e $E2E_TMP/app.exit ]]
}

# A picture of the window at the first failure says more than any log.
_e2e_keep_screenshot() {
    local file
    file="${TMPDIR:-/tmp}/tintomat-e2e-$(basename "$0" .sh).png"
    [[ -z $E2E_SCREENSHOT_KEPT ]] && _e2e_app_running || return 0
    E2E_SCREENSHOT_KEPT=1
    if _e2e_tool x11-window-png "$E2E_WINDOW" "$file" 2>/dev/null; then
        echo "screenshot of the window: $file" >&2
    fi
}

_e2e_on_exit() {
    local status=$?
    if ((status == 0)) && e2e_expectations_failed; then
        status=1
    fi
    ((status == 0)) || _e2e_keep_screenshot
    if ((status != 0)) && [[ -s $E2E_TMP/app.log ]]; then
        sed 's/^/tintomat: /' "$E2E_TMP/app.log" >&2
    fi
    if _e2e_app_running; then
        kill "$E2E_APP_PID" 2>/dev/null || true
    fi
    if [[ -n $E2E_APP_JOB ]]; then
        wait "$E2E_APP_JOB" 2>/dev/null || true
    fi
    _e2e_stop_wm
    if [[ -n $E2E_XVFB_PID ]]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$E2E_TMP"
    exit "$status"
}
trap _e2e_on_exit EXIT

e2e_on_mismatch() {
    _e2e_keep_screenshot
}

# The server is ours once it answers and its lock file names our process:
# another test may have started one on the same number a moment earlier.
_e2e_display_answers_or_ends() {
    xdpyinfo -display ":$1" >/dev/null 2>&1 || ! kill -0 "$2" 2>/dev/null
}

_e2e_display_is_ours() {
    local n=$1 pid=$2
    e2e_wait_until 10000 _e2e_display_answers_or_ends "$n" "$pid" || return 1
    kill -0 "$pid" 2>/dev/null || return 1
    [[ $(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null) == "$pid" ]]
}

# The X displays the tests may take, "FIRST-LAST" in TINTOMAT_E2E_DISPLAYS,
# :90 to :199 unless it says otherwise; sets first and last.
_e2e_display_range() {
    local range=${TINTOMAT_E2E_DISPLAYS:-90-199}
    [[ $range =~ ^([0-9]{1,5})-([0-9]{1,5})$ ]] && ((10#${BASH_REMATCH[1]} <= 10#${BASH_REMATCH[2]})) ||
        e2e_fail "TINTOMAT_E2E_DISPLAYS must be FIRST-LAST, such as 90-199, not '$range'"
    first=$((10#${BASH_REMATCH[1]})) last=$((10#${BASH_REMATCH[2]}))
}

# e2e_start_xvfb [WIDTHxHEIGHTxDEPTH] [EXTRA XVFB ARGS...]
# Starts Xvfb on the first free display of the range and exports DISPLAY.
e2e_start_xvfb() {
    local screen=1920x1080x24 n pid first last
    if [[ ${1:-} =~ ^[0-9]+x[0-9]+(x[0-9]+)?$ ]]; then
        screen=$1
        shift
    fi
    _e2e_display_range
    for ((n = first; n <= last; n++)); do
        [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
        Xvfb ":$n" -noreset -nolisten tcp -screen 0 "$screen" "$@" >"$E2E_TMP/xvfb.log" 2>&1 &
        pid=$!
        if _e2e_display_is_ours "$n" "$pid"; then
            E2E_XVFB_PID=$pid
            export DISPLAY=":$n"
            return 0
        fi
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    e2e_fail "no free X display from :$first to :$last (last Xvfb said: $(cat "$E2E_TMP/xvfb.log" 2>/dev/null))"
}

# e2e_start_wm: starts openbox on the display, with its stock settings and
# folders of its own, and returns once it manages windows. From then on the
# window manager gives the focus, as on a desktop: e2e_start_app leaves it
# to it.
_e2e_wm_runs_or_ended() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || ! kill -0 "$E2E_WM_PID" 2>/dev/null
}

e2e_start_wm() {
    mkdir -p "$E2E_TMP/wm/config" "$E2E_TMP/wm/cache" "$E2E_TMP/wm/data"
    XDG_CONFIG_HOME="$E2E_TMP/wm/config" XDG_CACHE_HOME="$E2E_TMP/wm/cache" XDG_DATA_HOME="$E2E_TMP/wm/data" \
        openbox --sm-disable >"$E2E_TMP/wm.log" 2>&1 &
    E2E_WM_PID=$!
    if e2e_wait_until 10000 _e2e_wm_runs_or_ended && kill -0 "$E2E_WM_PID" 2>/dev/null; then
        return 0
    fi
    e2e_fail "openbox did not start (it said: $(cat "$E2E_TMP/wm.log"))"
}

_e2e_stop_wm() {
    if [[ -n $E2E_WM_PID ]]; then
        kill "$E2E_WM_PID" 2>/dev/null || true
        wait "$E2E_WM_PID" 2>/dev/null || true
    fi
    E2E_WM_PID=
}

_e2e_mapped_or_ended() {
    [[ -s $E2E_TMP/app.map || -s $E2E_TMP/app.exit ]]
}

_e2e_app_ended() {
    [[ -s $E2E_TMP/app.exit ]]
}

# e2e_start_app [ARGS...]
# Starts $TINTOMAT_BIN and returns once its window "Tintomat" is mapped,
# focused and painted. Its standard error, with the backends' logs, is
# printed when the test fails. Sets E2E_WINDOW, E2E_APP_PID and E2E_MAP_NS (the time
# from process start to the map). Call it directly, not in $(...).
e2e_start_app() {
    local bin=${TINTOMAT_BIN:?TINTOMAT_BIN must name the program under test}
    rm -f "$E2E_TMP/app.map" "$E2E_TMP/app.exit"
    mkdir -p "$E2E_TMP/runtime"
    chmod 700 "$E2E_TMP/runtime"
    # The exit code goes to a file, so that e2e_close_request can fetch it
    # even from a subshell, where `wait` cannot see this job.
    (
        rc=0
        QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_TMP/runtime" QT_LOGGING_RULES=$E2E_LOGGING_RULES \
            _e2e_tool x11-wait-mapped Tintomat 20000 -- "$bin" "$@" >"$E2E_TMP/app.map" 2>>"$E2E_TMP/app.log" || rc=$?
        echo "$rc" >"$E2E_TMP/app.exit"
    ) &
    E2E_APP_JOB=$!
    # x11-wait-mapped gives up after its own 20 s.
    e2e_wait_until 30000 _e2e_mapped_or_ended || true
    [[ -s $E2E_TMP/app.map ]] ||
        e2e_fail "$bin showed no window \"Tintomat\" (exit code $(cat "$E2E_TMP/app.exit" 2>/dev/null))"
    read -r E2E_WINDOW E2E_APP_PID E2E_MAP_NS <"$E2E_TMP/app.map"
    [[ -n $E2E_WM_PID ]] || e2e_focus
    _e2e_tool x11-wait-painted "$E2E_WINDOW" 10000 || e2e_fail "the window was never painted"
}

# e2e_focus [WINDOW_ID]: gives a window (by default the main window) the
# keyboard focus. Without a window manager nobody else does, neither for a new
# window nor for the main window after a dialog has closed.
e2e_focus() {
    xdotool windowfocus --sync "${1:-$E2E_WINDOW}"
}

# e2e_wait_window NAME [TIMEOUT_MS]: waits for a top-level window with that
# title, such as a dialog, to be mapped and prints its id.
e2e_wait_window() {
    _e2e_tool x11-wait-mapped "$1" "${2:-10000}"
}

# e2e_pixel X Y: the screen pixel at root coordinates as RRGGBB.
e2e_pixel() {
    _e2e_tool x11-pixels "$1" "$2"
}

# e2e_pixels X Y W H: a rectangle of the screen, one row per line.
e2e_pixels() {
    _e2e_tool x11-pixels "$1" "$2" "$3" "$4"
}

# e2e_window_geometry [WINDOW]: prints "X Y WIDTH HEIGHT" of a window on the
# screen, by default the program's main window.
e2e_window_geometry() {
    xwininfo -id "${1:-$E2E_WINDOW}" | awk '
        /Absolute upper-left X:/ { x = $NF }
        /Absolute upper-left Y:/ { y = $NF }
        /^ *Width:/ { w = $NF }
        /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# e2e_window_class [WINDOW]: the class in a window's WM_CLASS, by which a
# dock or task bar finds the desktop entry of a window (the entry's
# StartupWMClass), by default of the program's main window.
e2e_window_class() {
    xprop -id "${1:-$E2E_WINDOW}" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\(.*\)"$/\1/p'
}

# Closes the window as a window manager's close button would, waits for the
# program to end and prints its exit code.
e2e_close_request() {
    _e2e_tool x11-close-request "$E2E_WINDOW" || e2e_fail "could not send the close request"
    e2e_wait_until 10000 _e2e_app_ended || e2e_fail "the program still runs 10 s after the close request"
    cat "$E2E_TMP/app.exit"
}

# The clipboard's text, as a paste would get it.
e2e_clipboard() {
    xclip -o -selection clipboard
}

# e2e_set_selection clipboard|primary TEXT: puts the text into an X
# selection, as another program's copy would, and returns once a paste gets
# it: xclip takes the selection only in the child it leaves in the
# background, after it has returned, and until then a paste gets what the
# selection held before.
e2e_set_selection() {
    printf %s "$2" | xclip -selection "$1" -i
    e2e_wait_until 10000 _e2e_selection_holds "$1" "$2" || e2e_fail "the $1 selection did not take the text"
}

_e2e_selection_holds() {
    local held
    # The full stop keeps trailing newlines.
    held=$(xclip -o -selection "$1" 2>/dev/null && printf .) || return 1
    [[ ${held%.} == "$2" ]]
}

# e2e_window_png FILE: what the window shows, as a PNG.
e2e_window_png() {
    _e2e_tool x11-window-png "$E2E_WINDOW" "$1"
}

# e2e_wait_pixel X Y RRGGBB [TIMEOUT_MS]: waits until the screen pixel at root
# coordinates shows the colour; fails (status 1) when it has not by the
# timeout. Lets a script know the program has handled the input so far.
e2e_wait_pixel() {
    e2e_wait_until "${4:-5000}" e2e_pixel_is "$1" "$2" "$3"
}

# e2e_pixel_is X Y RRGGBB: whether the screen pixel shows the colour.
e2e_pixel_is() {
    [[ $(e2e_pixel "$1" "$2") == "$3" ]]
}

# e2e_pixel_becomes X Y RRGGBB [TIMEOUT_MS]: the screen pixel as RRGGBB once
# it shows the colour, or what it shows at the deadline.
e2e_pixel_becomes() {
    e2e_wait_pixel "$@" || true
    e2e_pixel "$1" "$2"
}

# e2e_type_over X Y TEXT: clicks into a field at root coordinates, selects
# its whole text with Home and Shift+End and types over it.
e2e_type_over() {
    xdotool mousemove --sync "$1" "$2" click 1
    xdotool key Home shift+End
    xdotool type --delay 20 "$3"
}

# e2e_other_windows: the program's visible top-level windows other than the
# main window, such as a context menu, an error box or a dialog.
e2e_other_windows() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$E2E_APP_PID" 2>/dev/null || true); do
        [[ $id == "$((E2E_WINDOW))" ]] || echo "$id"
    done
}

# e2e_window_unmapped ID: whether the window no longer shows.
e2e_window_unmapped() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q IsViewable
}

# e2e_clipboard_is_not TEXT: whether the clipboard holds something else.
e2e_clipboard_is_not() {
    [[ $(e2e_clipboard 2>/dev/null || true) != "$1" ]]
}

# e2e_copied_text FIELD_X FIELD_Y BUTTON_X BUTTON_Y: what a user gets who
# clicks into a text field, selects all of it with Ctrl+A and presses the
# copy button beside it (root coordinates of both); prints the clipboard.
e2e_copied_text() {
    local field_x=$1 field_y=$2 button_x=$3 button_y=$4 before
    before=$(e2e_clipboard 2>/dev/null || true)
    xdotool mousemove --sync "$field_x" "$field_y" click 1
    xdotool key ctrl+a
    xdotool mousemove --sync "$button_x" "$button_y" click 1
    # The copy reaches the clipboard once the program has handled the click.
    e2e_wait_until 1000 e2e_clipboard_is_not "$before" || true
    e2e_clipboard 2>/dev/null || true
}

# e2e_striped_desktop: covers the desktop with vertical stripes 8 pixels
# wide, #3366CC from x = 0 and #FA8C14 from x = 8 by turns, so that the
# screen picker's sample changes whenever the pointer moves by 8 pixels.
e2e_striped_desktop() {
    # A tile 16 pixels wide and 1 high, its left half in the foreground colour.
    printf '#define stripes_width 16\n#define stripes_height 1\nstatic unsigned char stripes_bits[] = {\n0xff, 0x00};\n' \
        >"$E2E_TMP/stripes.xbm"
    xsetroot -bitmap "$E2E_TMP/stripes.xbm" -fg '#3366CC' -bg '#FA8C14'
}

# e2e_stop_xvfb: ends the program, if it still runs, and the Xvfb, so that a
# script can go on with another display of another layout.
e2e_stop_xvfb() {
    if _e2e_app_running; then
        kill "$E2E_APP_PID" 2>/dev/null || true
    fi
    if [[ -n $E2E_APP_JOB ]]; then
        wait "$E2E_APP_JOB" 2>/dev/null || true
    fi
    E2E_APP_PID='' E2E_APP_JOB='' E2E_WINDOW=''
    _e2e_stop_wm
    if [[ -n $E2E_XVFB_PID ]]; then
        kill "$E2E_XVFB_PID" 2>/dev/null || true
        wait "$E2E_XVFB_PID" 2>/dev/null || true
    fi
    E2E_XVFB_PID=
    unset DISPLAY
}
