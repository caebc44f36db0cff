#!/usr/bin/env bash
# The screen is shared only while the user picks, on a headless GNOME
# desktop with the real portal: once a drag is released, no PipeWire stream
# of Tintomat's is left and mutter casts nothing for it; the next press
# brings the grant back without the chooser and picks live; and where the
# desktop no longer knows the grant (its portal started anew, which keeps
# grants in memory), the press falls back to the chooser and picks.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/picker_lib.sh"

picker_start 1280x800
picker_spots

# "READ SENT": the video streams Tintomat reads, and those mutter sends,
# the harness's own cast among them.
streams() { as_desktop_user pw-dump | python3 "$MUTTER_TMP/pipewire_streams.py" "$(desktop_pid tintomat)"; }
read -r _ harness_casts <<<"$(streams)"
no_cast_left() { [[ $(streams) == "0 $harness_casts" ]]; }

# expect_cast_ended WHAT: within 1 s of the release, the cast is gone.
expect_cast_ended() {
    e2e_wait_until 1000 no_cast_left || true
    e2e_expect_eq "$(streams)" "0 $harness_casts" "no stream of Tintomat's within 1 s of the release $1"
}

# drag_picks WHAT: the held press picks white off the screen, then the
# colour window's colour, so that both come from the screen as it is now.
drag_picks() {
    drag_to "$offX" "$offY"
    e2e_wait_until 10000 html_is "#FFFFFF" || true
    e2e_expect_eq "$(a11y html)" "#FFFFFF" "$1 picks live: white off the screen"
    drag_to "$spotX" "$spotY"
    e2e_wait_until 10000 html_is "#$kBackground" || true
    e2e_expect_eq "$(a11y html)" "#$kBackground" "$1 picks live: the colour window"
}

# pick_without_chooser WHAT: a press that must pick live, while a chooser
# watcher looks for a chooser the whole time and must see none.
pick_without_chooser() {
    local what=$1 watcher
    answer_chooser cancel 4 2>/dev/null &
    watcher=$!
    press_picker
    drag_picks "$what"
    if wait "$watcher"; then
        e2e_expect_eq "a chooser, cancelled" "no chooser" "$what shows no chooser"
    fi
    pointer up >/dev/null
    e2e_expect_eq "$(a11y boxes)" 0 "no box after $what"
}

# --- The grant: chooser at the first press, the cast ends with the drag ----
press_picker
drag_to "$spotX" "$spotY"
e2e_wait_until 20000 chooser_open || e2e_fail "the desktop's chooser did not appear at the first press"
answer_chooser share 20
drag_picks "the press granted at the chooser"
read -r reading sent <<<"$(streams)"
e2e_expect_eq "$reading $((sent - harness_casts))" "1 1" "while the drag lasts, Tintomat reads one cast"
pointer up >/dev/null
expect_cast_ended "after the grant"

# --- Later presses: the grant comes back without the chooser ---------------
pick_without_chooser "the press after the grant"
expect_cast_ended "of a restored press"
pick_without_chooser "one more press"
expect_cast_ended "of one more press"

# --- A grant the desktop no longer knows: the chooser again ---------------
desktop_kill portal
desktop_restart portal
press_picker
drag_to "$spotX" "$spotY"
e2e_wait_until 20000 chooser_open || e2e_fail "the chooser did not appear when the portal no longer knew the grant"
answer_chooser share 20
drag_picks "the press that fell back to the chooser"
pointer up >/dev/null
e2e_expect_eq "$(a11y boxes)" 0 "no box after the chooser came back"
expect_cast_ended "after the chooser came back"
pick_without_chooser "the press after the new grant"

picker_done
