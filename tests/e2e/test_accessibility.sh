#!/usr/bin/env bash
# The window's accessibility tree over the AT-SPI bus: a session bus of the
# test's own, at-spi2-core's accessibility bus started from it, the program
# started with accessibility on, and a small AT-SPI client that reads the
# tree; what the user hears, test_screen_reader.sh checks with Orca itself.
# The client finds the fields and track bars by their names and reads their
# values; the keys typed into "Rot" are real X input, and the preview's
# description follows each new colour once.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/accessibility_bus.sh"

readonly kApp=tintomat
kClient=$(dirname "${BASH_SOURCE[0]}")/atspi_client.py
readonly kClient
readonly kWaitMs=5000

client() {
    /usr/bin/python3 "$kClient" "$@"
}

stop_buses() {
    local status=$?
    stop_accessibility_buses
    (exit "$status")
    _e2e_on_exit
}
trap stop_buses EXIT

# expect_object LINE: the tree holds an object that reads LINE
# (role | name | value[ | description]), at once or within a few seconds.
expect_object() {
    if client wait-line "$kApp" "$1" 5 >"$E2E_TMP/tree.now"; then
        e2e_expect_eq "$1" "$1" "the tree has: $1"
    else
        e2e_expect_eq "(none)" "$1" "the tree has an object"
        cat "$E2E_TMP/tree.now" >&2
    fi
}

# type_announced KEY DESCRIPTION: types one key and waits until the preview
# has announced the colour it makes.
type_announced() {
    xdotool type "$1"
    e2e_wait_until "$kWaitMs" grep -qxF -- "$2" "$E2E_TMP/announced" ||
        echo "# no announcement of '$2' after typing '$1'" >&2
}

e2e_start_xvfb 1920x1080x24
start_session_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
e2e_start_app

client tree "$kApp" >"$E2E_TMP/tree.start" || e2e_fail "the client could not read the tree"
echo "# the tree at start:"
sed 's/^/# /' "$E2E_TMP/tree.start"

# The eight fields, told apart by name and by the box that holds them, the
# track bars with their values, and the preview with the colour.
for line in \
    "text | Rot | 0 | RGB" "text | Grün | 0 | RGB" "text | Blau | 0 | RGB" \
    "text | Rot | 0 | RGB Hex" "text | Grün | 0 | RGB Hex" "text | Blau | 0 | RGB Hex" \
    "text | HTML-Color | #000000" "text | TColor | 0" \
    "slider | Rot | 0 | 0 bis 255" "slider | Grün | 0 | 0 bis 255" "slider | Blau | 0 | 0 bis 255" \
    "panel | Vorschau |  | #000000, Rot 0, Grün 0, Blau 0"; do
    e2e_expect_eq "$(grep -cxF -- "$line" <(sed 's/^ *//' "$E2E_TMP/tree.start"))" 1 "one object reads: $line"
done

# The focus starts in "Rot" with its "0" selected: typing 200 over it is
# three changes of the colour, each announced once.
readonly kLast="#C80000, Rot 200, Grün 0, Blau 0"
client announcements "$kApp" Vorschau "$kLast" 20 >"$E2E_TMP/announced" &
listener=$!
e2e_wait_until "$kWaitMs" grep -qx ready "$E2E_TMP/announced" || e2e_fail "the client did not start listening"
type_announced 2 "#020000, Rot 2, Grün 0, Blau 0"
type_announced 0 "#140000, Rot 20, Grün 0, Blau 0"
type_announced 0 "$kLast"
wait "$listener" || echo "# the client heard no '$kLast'" >&2
e2e_expect_eq "$(grep -vx ready "$E2E_TMP/announced" | paste -sd '/')" \
    "#020000, Rot 2, Grün 0, Blau 0/#140000, Rot 20, Grün 0, Blau 0/$kLast" \
    "the preview announced each of the three colours once"

expect_object "panel | Vorschau |  | $kLast"
expect_object "slider | Rot | 200 | 0 bis 255"
expect_object "text | Rot | 200 | RGB"
expect_object "text | Rot | C8 | RGB Hex"
expect_object "text | HTML-Color | #C80000"

client tree "$kApp" >"$E2E_TMP/tree.after"
echo "# the tree after typing 200 into Rot:"
sed 's/^/# /' "$E2E_TMP/tree.after"

# The error box is Qt's own; its text reaches the screen reader.
xdotool key BackSpace
xdotool type .
readonly kBoxText="label | '20.' ist kein gültiger Integerwert. | "
expect_object "$kBoxText"
# Without a window manager, give the box the keyboard before answering it.
for id in $(xdotool search --onlyvisible --name "^$kApp\$" 2>/dev/null || true); do
    [[ $id == "$((E2E_WINDOW))" ]] || e2e_focus "$id"
done
xdotool key Return
client wait-gone "$kApp" "$kBoxText" 5 >/dev/null || e2e_fail "the error box is still there after Return"
e2e_focus
e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
