#!/usr/bin/env bash
# The screen picker through the portal on a headless GNOME desktop of two
# monitors side by side, 1280 x 800 and 1024 x 768, each covered by a native
# window of its own colour. One grant casts both; a pick on the second
# monitor takes its colour, a square across the border between them shows
# both in the magnifier, and a spot below the shorter second monitor, which
# no monitor covers, gives white.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/picker_lib.sh"

readonly kSecond=C8641E kSecondLeft=1280 kSecondHeight=768

picker_start 1280x800 1024x768
desktop_start colour2 "$MUTTER_TMP/wayland-colour-window" "$kSecond" --screen 1

# The first press brings up the chooser; share both monitors.
press_picker
e2e_wait_until 20000 chooser_open || e2e_fail "the desktop's chooser did not appear at the first press"
pointer up >/dev/null
answer_chooser share 20

pick() {
    press_picker
    drag_to "$1" "$2"
    e2e_wait_until 10000 html_is "$3" || true
    pointer up >/dev/null
}

pick $((kSecondLeft + 300)) 300 "#$kSecond"
e2e_expect_eq "$(a11y html)" "#$kSecond" "a pick on the second monitor takes its colour"

# The hot spot 20 pixels left of the border: the sampled pixel, 16 to the
# right, is the first monitor's; the square's columns 24 to 39 lie on the
# second, the magnifier's columns from 48 on.
second_from=$(((20 - E2E_SQUARE_START) * E2E_MAGNIFICATION))
pick $((kSecondLeft - 20)) 300 "#$kBackground"
e2e_expect_eq "$(a11y html)" "#$kBackground" "the sampled pixel left of the border is the first monitor's"
grab_screen
e2e_expect_eq "$(frame magnifier $((win_x + kMagnifierX)) $((win_y + kMagnifierY)) $kBackground $kBackground $second_from $kSecond)" \
    none "the magnifier shows both monitors across their border, with the crosshair"

pick $((kSecondLeft + 300)) $((kSecondHeight - 8)) "#FFFFFF"
e2e_expect_eq "$(a11y html)" "#FFFFFF" "below the shorter monitor, where no monitor is, the picker gives white"

picker_done
