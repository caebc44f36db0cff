#!/usr/bin/env bash
# The program's window on a headless sway belongs to its desktop entry: the
# app id it gives its toplevel, by which GNOME Shell, KDE and sway's own
# rules tie a window to an entry, is the entry's id, the name of its file.
# shellcheck source=SCRIPTDIR/sway_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"

entries=("$(dirname "${BASH_SOURCE[0]}")"/../../../res/desktop/*.desktop)
((${#entries[@]} == 1)) || e2e_fail "not one desktop entry in res/desktop: ${entries[*]}"

printf 'P6\n1 1\n255\n\x33\x66\xcc' >"$SWAY_TMP/background.ppm"
sway_start 800 600 "$SWAY_TMP/background.ppm"
sway_start_app QT_QPA_PLATFORM=wayland
app_id=$(sway_as_user swaymsg -t get_tree -r |
    jq -r --argjson pid "$SWAY_APP_PID" '[.. | objects | select(.pid? == $pid)] | first | .app_id // empty')
e2e_expect_eq "$app_id" "$(basename "${entries[0]}" .desktop)" "the window's app id is its desktop entry's id"
