#!/usr/bin/env bash
# Started where no desktop can be reached, the program says in one line which
# display it could not open and that it needs a desktop session, and exits
# with 1: no abort, no core file. So too where the display goes away after
# the program's own check, while Qt starts, and where Qt has no such
# platform as QT_QPA_PLATFORM names.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

readonly kNeedsDesktop="Das Programm braucht eine Desktop-Sitzung."
bin=${TINTOMAT_BIN:?TINTOMAT_BIN must name the program under test}

# free_display_number [TAKEN...]: a display number no server answers on,
# other than those TAKEN.
free_display_number() {
    local n
    for ((n = 150; n < 250; n++)); do
        if [[ " $* " != *" $n "* && ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then
            echo "$n"
            return 0
        fi
    done
    e2e_fail "no free display number from :150 to :249"
}
free_display=:$(free_display_number)

# A running X server whose screen 3 does not exist.
e2e_start_xvfb 640x480x24
one_screen=$DISPLAY
unset DISPLAY

# stub_display MODE NUMBER: a display on NUMBER that passes connections on
# to the running X server as socket-stub.py's MODE says.
stubs=()
stub_display() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/tools/socket-stub.py" "$1" "/tmp/.X11-unix/X$2" \
        "/tmp/.X11-unix/X${one_screen#:}" >"$E2E_TMP/stub-$2.out" &
    stubs+=("$!")
    e2e_wait_until 5000 grep -qs ready "$E2E_TMP/stub-$2.out" || e2e_fail "the stub display :$2 did not start"
}

# A display that is lost while the program starts: it answers the program's
# own check, and closes every connection after that one, as a server that
# dies at that moment would.
lost=$(free_display_number "${free_display#:}")
stub_display once "$lost"
# One lost a moment later, while Qt opens it: every connection after the
# check closes once the server has greeted it.
lost_in_qt=$(free_display_number "${free_display#:}" "$lost")
stub_display greet "$lost_in_qt"

# A display name of 100 KB, which the line shows cut to 64 characters.
long_display=$free_display$(printf 'x%.0s' {1..100000})

runtime=$E2E_TMP/runtime-dir
mkdir -p "$runtime"
chmod 700 "$runtime"

# run_without_desktop WHAT EXPECTED_LINE ENV...: starts the program with the
# given environment in an empty folder where core files are allowed.
run_without_desktop() {
    local what=$1 expected=$2 folder status=0
    shift 2
    folder=$(mktemp -d "$E2E_TMP/run.XXXXXX")
    (
        cd "$folder"
        ulimit -c unlimited
        exec env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" "$@" \
            timeout 20 "$bin" >stdout 2>stderr
    ) || status=$?
    e2e_expect_eq "$status" 1 "exit code with $what"
    e2e_expect_eq "$(cat "$folder/stderr")" "tintomat: $expected $kNeedsDesktop" "the one line on standard error with $what"
    e2e_expect_eq "$(cat "$folder/stdout")" "" "nothing on standard output with $what"
    e2e_expect_eq "$(find "$folder" -name 'core*' | wc -l)" 0 "no core file with $what"
}

while IFS='|' read -r what expected settings; do
    # shellcheck disable=SC2086 # the settings are separate words on purpose
    run_without_desktop "$what" "$expected" $settings
done <<EOF_CASES
no display set|Keine Anzeige: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt.|
no X server on the display|Die X11-Anzeige "$free_display" lässt sich nicht öffnen.|DISPLAY=$free_display
a screen the server lacks|Die X11-Anzeige "$one_screen.3" lässt sich nicht öffnen.|DISPLAY=$one_screen.3
neither X11 nor Wayland|Weder die X11-Anzeige "$free_display" noch die Wayland-Anzeige "wayland-97" lässt sich öffnen.|DISPLAY=$free_display WAYLAND_DISPLAY=wayland-97
only a dead Wayland display|Die Wayland-Anzeige "wayland-97" lässt sich nicht öffnen, und DISPLAY ist nicht gesetzt.|WAYLAND_DISPLAY=wayland-97
Qt's Wayland platform, no compositor|Die Wayland-Anzeige "wayland-0" lässt sich nicht öffnen.|QT_QPA_PLATFORM=wayland DISPLAY=$one_screen
the display lost after the program's check|Die X11-Anzeige ":$lost" lässt sich nicht öffnen.|DISPLAY=:$lost
the display lost while Qt opens it|Die Qt-Plattform "xcb" lässt sich nicht starten.|DISPLAY=:$lost_in_qt
a Qt platform that does not exist|Die Qt-Plattform "garbage" lässt sich nicht starten.|QT_QPA_PLATFORM=garbage DISPLAY=$one_screen
a display name of 100 KB|Die X11-Anzeige "${long_display:0:63}…" lässt sich nicht öffnen.|DISPLAY=$long_display
EOF_CASES

kill "${stubs[@]}"
wait "${stubs[@]}" 2>/dev/null || true
