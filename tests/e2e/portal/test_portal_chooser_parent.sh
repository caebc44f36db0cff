#!/usr/bin/env bash
# The desktop's screen-cast chooser as a dialog of Tintomat's window, on a
# headless GNOME desktop with the real portal: the first press asks the
# portal with the window's toplevel, exported through xdg-foreign, as the
# chooser's parent window, and GNOME's portal backend attaches the chooser to
# it instead of saying that it cannot.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/picker_lib.sh"

picker_start 1280x800
# Every ScreenCast.Start the portal is asked on the session's bus: the
# session's handle, then the parent window.
desktop_start monitor dbus-monitor --session \
    "type='method_call',interface='org.freedesktop.portal.ScreenCast',member='Start'"
monitor_log=$MUTTER_TMP/logs/monitor
# dbus-monitor says it took its name before it shows anything else.
e2e_wait_until 10000 test -s "$monitor_log" || e2e_fail "dbus-monitor did not start"
start_asked() { grep -q 'member=Start$' "$monitor_log"; }

press_picker
drag_to $((kWidth - 100)) $((kHeight - 100))
e2e_wait_until 20000 chooser_open || e2e_fail "the desktop's chooser did not appear at the first press"
pointer up >/dev/null
e2e_wait_until 5000 start_asked || e2e_fail "the portal was never asked to start a cast"
parent=$(sed -n '/member=Start$/,/^ *array/{s/^ *string "\(.*\)"$/\1/p}' "$monitor_log" | head -n 1)
echo "# Start's parent_window: \"$parent\""
e2e_expect_eq "$([[ $parent == wayland:?* ]] && echo yes || echo "no: $parent")" yes \
    "the portal is asked with a wayland: handle of the window"
answer_chooser cancel 20
e2e_expect_eq "$(grep -c 'Failed to associate portal window with parent window' "$MUTTER_TMP/logs/portal-gnome" || true)" 0 \
    "GNOME's portal attaches the chooser to the window"
picker_done
