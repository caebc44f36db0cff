#!/usr/bin/env bash
# The screen picker on a headless GNOME desktop when a desktop service dies
# in the middle of a drag and comes back: the portal, its GNOME backend and
# WirePlumber, one after the other. Each time the user gets one box that
# names what went away, nothing is written into the fields meanwhile, and
# once the service is back the next press picks live. Where the grant went
# with the service (the portal keeps it), that press brings up the chooser
# again; elsewhere the desktop brings the grant back without it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/picker_lib.sh"

picker_start 1280x800
picker_spots

# pick_live WHAT [chooser]: a press that picks white off the screen, then the
# colour window's colour, so that both come from the screen as it is now.
# With "chooser", the press must bring up the chooser first, which is
# answered while the button is held.
pick_live() {
    local what=$1
    press_picker
    drag_to "$offX" "$offY"
    if [[ ${2:-} == chooser ]]; then
        e2e_wait_until 20000 chooser_open || e2e_fail "the chooser did not appear at the first press after $what"
        answer_chooser share 20
    fi
    e2e_wait_until 10000 html_is "#FFFFFF" || true
    e2e_expect_eq "$(a11y html)" "#FFFFFF" "off the screen after $what: white, picked live"
    drag_to "$spotX" "$spotY"
    e2e_wait_until 10000 html_is "#$kBackground" || true
    pointer up >/dev/null
    e2e_expect_eq "$(a11y html)" "#$kBackground" "the colour window after $what: picked live"
    e2e_expect_eq "$(a11y boxes)" 0 "no box after $what"
}

# kill_mid_drag NAME BOX GONE...: kills the service NAME while a drag picks,
# waits until the command GONE says its end has taken effect (until then
# frames may still come, and a pick then is a live one), moves the pointer
# on, and expects one box saying BOX and the fields left as they were; then
# releases and closes the box.
kill_mid_drag() {
    local name=$1 box=$2
    shift 2
    press_picker
    drag_to "$spotX" "$spotY"
    e2e_wait_until 10000 html_is "#$kBackground" || e2e_fail "the picker did not pick before $name was killed"
    desktop_kill "$name"
    e2e_wait_until 10000 "$@" || e2e_fail "the end of $name did not take effect"
    drag_to "$offX" "$offY"
    e2e_wait_until 10000 box_open || e2e_fail "no box after $name was killed"
    sleep 0.5
    local boxes
    boxes=$(a11y boxes)
    e2e_expect_eq "$(head -n 1 <<<"$boxes")" 1 "one box after $name was killed"
    e2e_expect_eq "$(tail -n 1 <<<"$boxes")" "$kCannotRead $box" "the box names what went away"
    e2e_expect_eq "$(a11y html)" "#$kBackground" "nothing written after $name was killed"
    pointer up >/dev/null
    a11y close-box
    e2e_wait_until 10000 no_box_open || e2e_fail "the box did not close"
}

pick_live "the grant" chooser

# The portal and its backend come back as on any desktop: the bus starts
# them again when a program next asks for them (the next press; for the
# backend, the portal closing the old session).

# The portal: the grant is gone with it, and the portal that comes back
# knows nothing of the old session, while its backend still does.
# The cast goes on without the portal: the program's notice is the box.
kill_mid_drag portal "Der Dienst xdg-desktop-portal für die Bildschirmfreigabe wurde beendet." box_open
pick_live "the portal came back" chooser

# The GNOME backend: mutter ends the cast it asked for, and its link goes.
# The portal still holds the grant, and the new backend brings it back.
cast_unlinked() { ! as_desktop_user pw-link -l | grep -q "tintomat:"; }
kill_mid_drag portal-gnome "Der Dienst xdg-desktop-portal-gnome für die Bildschirmfreigabe wurde beendet." cast_unlinked
pick_live "the GNOME backend came back"

# WirePlumber: PipeWire drops the links it made, so the cast falls silent;
# the new WirePlumber links it again, and the grant holds.
kill_mid_drag wireplumber "PipeWire leitet die Bilder der Bildschirmfreigabe nicht weiter; meist läuft dann seine Sitzungsverwaltung WirePlumber nicht." \
    cast_unlinked
desktop_restart wireplumber
pick_live "WirePlumber came back"

picker_done
