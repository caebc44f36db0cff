#!/usr/bin/env bash
# The X server goes away while the program runs, with its window idle and
# with an error box open: the program ends with a German line that says the
# connection to the display has broken, and exit code 1, without a core
# file.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

bin=${TINTOMAT_BIN:?TINTOMAT_BIN must name the program under test}
read -r kPickerX kPickerY <<<"$(e2e_centre SpeedButton1)"
readonly kPickerX kPickerY

box_shown() {
    [[ $(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l) -gt 1 ]]
}

app_ended() {
    ! kill -0 "$app" 2>/dev/null
}

while IFS='|' read -r what open_box; do
    folder=$(mktemp -d "$E2E_TMP/run.XXXXXX")
    e2e_start_xvfb 640x480x24
    display=$DISPLAY
    (
        cd "$folder"
        ulimit -c unlimited
        exec env QT_QPA_PLATFORM=xcb TINTOMAT_SCREEN_CAPTURE=null XDG_RUNTIME_DIR="$E2E_TMP" "$bin" >stdout 2>stderr
    ) &
    app=$!
    window=$(_e2e_tool x11-wait-mapped Tintomat 20000) || e2e_fail "no window with $what"
    if [[ $open_box == yes ]]; then
        read -r win_x win_y _ _ <<<"$(e2e_window_geometry "${window%% *}")"
        # Where nothing reads the screen, a press on the picker shows a box.
        xdotool mousemove --sync $((win_x + kPickerX)) $((win_y + kPickerY)) mousedown 1
        e2e_wait_until 5000 box_shown || e2e_fail "no box with $what"
    fi
    e2e_stop_xvfb
    e2e_wait_until 10000 app_ended || e2e_fail "the program still runs 10 s after the X server ended, $what"
    status=0
    wait "$app" || status=$?
    e2e_expect_eq "$status" 1 "exit code with $what"
    # Qt may warn of what failed as the server went, before the line.
    e2e_expect_eq "$(tail -n 1 "$folder/stderr")" "tintomat: Die Verbindung zur X11-Anzeige \"$display\" ist abgebrochen." \
        "the program's line, last on standard error, with $what"
    e2e_expect_eq "$(find "$folder" -name 'core*' | wc -l)" 0 "no core file with $what"
done <<EOF_CASES
the window idle|no
an error box open|yes
EOF_CASES
