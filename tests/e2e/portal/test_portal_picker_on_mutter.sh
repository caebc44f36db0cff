#!/usr/bin/env bash
# The screen picker on a headless GNOME desktop, reading the screen through
# the screen-cast portal: real mutter, real PipeWire frames, the real portal
# and its GNOME chooser, answered through the accessibility tree as a user
# would click it. The pointer is mutter's own, driven through its remote
# desktop interface; the pixels are read back from mutter's own screen cast.
#
# A refused grant gives one box; the first press that brings up the chooser
# samples nothing; after the grant a press-drag-release picks the colour of a
# native Wayland window and shows it magnified with the crosshair; off the
# screen it picks white; PipeWire killed in the middle of a drag gives one box
# and leaves the colour picked so far, and once PipeWire is back the next
# press brings the grant back and picks live.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/picker_lib.sh"

picker_start 1280x800
picker_spots

# --- The grant refused: one box, and the picker stops ---------------------
press_picker
drag_to "$spotX" "$spotY"
e2e_wait_until 20000 chooser_open || e2e_fail "the desktop's chooser did not appear at the first press"
answer_chooser cancel 20
e2e_wait_until 10000 box_open || e2e_fail "no box after the grant was refused"
# A second box would come within this.
sleep 0.5
boxes=$(a11y boxes)
e2e_expect_eq "$(head -n 1 <<<"$boxes")" 1 "one box after the grant was refused"
e2e_expect_eq "$(tail -n 1 <<<"$boxes")" "$kCannotRead Die Bildschirmfreigabe wurde abgelehnt." \
    "the box names the refusal"
pointer up >/dev/null
a11y close-box
e2e_wait_until 10000 no_box_open || e2e_fail "the box did not close"
e2e_expect_eq "$(a11y html)" "$initial_html" "a refused grant picks nothing"

# --- The first press with a grant: the chooser, nothing sampled -----------
press_picker
drag_to "$spotX" "$spotY"
e2e_wait_until 20000 chooser_open || e2e_fail "the chooser did not appear at the next press"
# Ticks while the chooser is up, which must sample nothing.
sleep 0.3
pointer up >/dev/null
e2e_expect_eq "$(a11y html)" "$initial_html" "the press that brought up the chooser picks nothing"
# The chooser has gone once this returns; a box about a failed start
# would come within the half second after.
answer_chooser share 20
sleep 0.5
no_box_open || e2e_fail "a box opened after the grant: $(a11y boxes)"

# --- Live picking after the grant ------------------------------------------
press_picker
drag_to "$spotX" "$spotY"
e2e_wait_until 10000 html_is "#$kBackground" || true
pointer up >/dev/null
e2e_expect_eq "$(a11y html)" "#$kBackground" "HTML text after picking from the colour window"
grab_screen
e2e_expect_eq "$(frame magnifier $((win_x + kMagnifierX)) $((win_y + kMagnifierY)) $kBackground $kBackground)" none \
    "magnifier in the window's colour with a black crosshair on row and column 41"

# Off the screen: the sampled pixel lies 16 pixels right of and below the
# bottom-right corner.
press_picker
drag_to $((kWidth - 1)) $((kHeight - 1))
e2e_wait_until 10000 html_is "#FFFFFF" || true
pointer up >/dev/null
e2e_expect_eq "$(a11y html)" "#FFFFFF" "off the screen the picker gives white"

# --- PipeWire gone in the middle of a drag ---------------------------------
press_picker
drag_to "$spotX" "$spotY"
e2e_wait_until 10000 html_is "#$kBackground" || e2e_fail "the picker did not pick before PipeWire was killed"
app=$(desktop_pid tintomat)
desktop_kill pipewire
e2e_wait_until 10000 box_open || e2e_fail "no box after PipeWire went away"
# The box is up and the picker off: the program sleeps.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$app/stat"; }
before=$(cpu_ticks)
sleep 1
used=$(($(cpu_ticks) - before))
pointer move "$((spotX + 30))" "$spotY" >/dev/null
pointer up >/dev/null
boxes=$(a11y boxes)
e2e_expect_eq "$(head -n 1 <<<"$boxes")" 1 "one box after PipeWire went away"
[[ $(tail -n 1 <<<"$boxes") == "$kCannotRead "* ]] || e2e_expect_eq "$(tail -n 1 <<<"$boxes")" "$kCannotRead ..." \
    "the box says the screen cannot be read"
echo "# the box: $(tail -n 1 <<<"$boxes")"
((used < 20)) || e2e_expect_eq "$used ticks of CPU in 1 s" "under 20" "no busy loop once PipeWire is gone"
e2e_expect_eq "$(a11y html)" "#$kBackground" "the colour picked before PipeWire went away stays"
a11y close-box
e2e_wait_until 10000 no_box_open || e2e_fail "the box did not close"

# PipeWire comes back; the next press starts a new session, which the
# desktop grants without the chooser, as the grant was not taken back, and
# picks live.
# Streams are linked by WirePlumber, which comes back once PipeWire answers.
desktop_restart pipewire
desktop_restart wireplumber
press_picker
drag_to $((kWidth - 1)) $((kHeight - 1))
e2e_wait_until 10000 html_is "#FFFFFF" || true
pointer up >/dev/null
e2e_expect_eq "$(a11y html)" "#FFFFFF" "the first press after PipeWire came back picks live"
boxes=$(a11y boxes)
e2e_expect_eq "$boxes" 0 "no box once PipeWire is back"
kill -0 "$app" || e2e_fail "Tintomat is gone"

picker_done
