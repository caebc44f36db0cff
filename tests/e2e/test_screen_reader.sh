#!/usr/bin/env bash
# What a blind user hears: Debian's screen reader, Orca, runs beside the
# program, speaking through speech-dispatcher and espeak-ng into libao's
# null driver, and the test reads every line Orca speaks from its debug
# log. The window is driven with real keys and the mouse; the copy button
# is pressed with the screen reader's press action.
#
# For every action that changes the colour the user hears the colour once,
# in words, as the last thing Orca says for it; moving around, copying and
# opening dialogs say no colour. Each action's speech is printed, prefixed
# with "# ".
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/accessibility_bus.sh"

readonly kApp=tintomat
kHere=$(dirname "${BASH_SOURCE[0]}")
readonly kHere
readonly kOrcaLog=$E2E_TMP/orca.log
# Orca works through a burst of events, a held key's above all, in its own
# time: the waits for its speech are long, and a wait ends early once the
# line is there.
readonly kSpeechWaitMs=30000
# What Orca says for one action has all been said once its log has been
# still for this long; a second colour line would come well within it.
readonly kQuietMs=2000
# Between the keys of a walk through the window, long enough for Orca to
# speak each control before the next key.
readonly kBetweenKeysMs=500
# A spoken colour: the HTML text, then the three channels.
readonly kColourLine='#[0-9A-F]{6}, Rot [0-9]+, Grün [0-9]+, Blau [0-9]+'

ORCA_PID=
SPEECH_MARK=0

client() {
    /usr/bin/python3 "$kHere/atspi_client.py" "$@"
}

# Orca refuses to start beside another Orca of the same user, also one in
# another root on the same machine: one test at a time, and a wait for any
# other Orca to end.
readonly kOtherOrcaWaitMs=400000
exec {orca_lock}>"${TMPDIR:-/tmp}/tintomat-orca.lock"
flock -w "$((kOtherOrcaWaitMs / 1000))" "$orca_lock" || e2e_fail "another Orca test held the lock too long"

# speech-dispatcher's own default output, PulseAudio, blocks Orca where no
# sound server runs; libao's null driver swallows the sound.
prepare_home() {
    export HOME=$E2E_TMP/home
    export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share XDG_CACHE_HOME=$HOME/.cache
    mkdir -p "$XDG_CONFIG_HOME/speech-dispatcher"
    cat >"$XDG_CONFIG_HOME/speech-dispatcher/speechd.conf" <<'EOF'
AudioOutputMethod "libao"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
EOF
    echo "default_driver=null" >"$HOME/.libao"
}

_no_other_orca() {
    ! pgrep -u "$(id -u)" -x orca >/dev/null
}

_orca_up_or_ended() {
    grep -qs "SPEECH OUTPUT: 'Screen reader on.'" "$kOrcaLog" || ! kill -0 "$ORCA_PID" 2>/dev/null
}

# Another Orca may start between the wait for it and ours: then ours ends
# at once, and it tries again.
start_orca() {
    local deadline=$((${EPOCHREALTIME/./} + kOtherOrcaWaitMs * 1000))
    while ((${EPOCHREALTIME/./} < deadline)); do
        e2e_wait_until "$kOtherOrcaWaitMs" _no_other_orca || break
        /usr/bin/python3 "$kHere/orca_line_buffered.py" "$kOrcaLog" >"$E2E_TMP/orca.out" 2>&1 &
        ORCA_PID=$!
        e2e_wait_until 30000 _orca_up_or_ended
        grep -qs "SPEECH OUTPUT: 'Screen reader on.'" "$kOrcaLog" && return 0
        kill -0 "$ORCA_PID" 2>/dev/null && break
        echo "# Orca did not start beside another one: $(tail -n 1 "$E2E_TMP/orca.out")"
    done
    e2e_fail "Orca did not come up: $(tail -n 20 "$E2E_TMP/orca.out" "$kOrcaLog" 2>/dev/null)"
}

_ended() {
    ! kill -0 "$1" 2>/dev/null
}

# end PID: asks a process to end, and makes it when it does not.
end() {
    kill "$1" 2>/dev/null || return 0
    e2e_wait_until 5000 _ended "$1" || kill -KILL "$1" 2>/dev/null || true
}

# Orca starts speech-dispatcher, which runs on as a daemon of its own.
stop_orca() {
    local status=$? pid
    [[ -n $ORCA_PID ]] && end "$ORCA_PID"
    pid=$(cat "$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid" 2>/dev/null || true)
    [[ -n $pid ]] && end "$pid"
    stop_accessibility_buses
    (exit "$status")
    _e2e_on_exit
}
trap stop_orca EXIT

# What Orca has said since the mark, one line each, without its voice
# settings (Orca 48 nests the voice's family in them) and the full stop it
# adds.
speech_since_mark() {
    tail -n "+$((SPEECH_MARK + 1))" "$kOrcaLog" |
        sed -nE "s/^[0-9:.]+ - SPEECH OUTPUT: '(.*)' ?\{.*\}$/\1/p" |
        sed -E 's/ +$//; s/\.$//'
}

mark_speech() {
    SPEECH_MARK=$(wc -l <"$kOrcaLog")
}

# Orca 48 writes that it clears its caches every two seconds, also when
# nothing happens: those lines do not count.
_log_size() {
    grep -cv -- 'Clearing .*cache' "$kOrcaLog" || true
}

_orca_still_for() {
    local size
    size=$(_log_size)
    [[ $size == "$QUIET_SIZE" ]] && ((${EPOCHREALTIME/./} - QUIET_SINCE >= $1 * 1000)) && return 0
    [[ $size == "$QUIET_SIZE" ]] || { QUIET_SIZE=$size; QUIET_SINCE=${EPOCHREALTIME/./}; }
    return 1
}

# wait_until_said LINE: waits until Orca has said LINE since the mark (a
# regular expression with -E), then until it has gone quiet.
_said() {
    speech_since_mark | grep -qE -- "$1"
}
wait_until_said() {
    e2e_wait_until "$kSpeechWaitMs" _said "$1" || echo "# Orca never said: $1" >&2
    wait_until_quiet
}

# wait_until_quiet [MS]: until Orca's log has been still for MS, but for
# its cache clearings.
wait_until_quiet() {
    QUIET_SIZE=
    QUIET_SINCE=0
    e2e_wait_until "$kSpeechWaitMs" _orca_still_for "${1:-$kQuietMs}" || echo "# Orca never went quiet" >&2
}

# show_speech TITLE: prints what Orca said since the mark.
show_speech() {
    echo "# --- $1"
    speech_since_mark | sed 's/^/#   /'
}

# expect_colour_heard WHAT COLOUR: Orca said one colour line since the
# mark, COLOUR (a regular expression), and said nothing after it that could
# have cut it short.
expect_colour_heard() {
    local what=$1 colour=$2 lines
    wait_until_said "$colour"
    show_speech "$what"
    lines=$(speech_since_mark)
    e2e_expect_eq "$(grep -cE -- "$kColourLine" <<<"$lines")" 1 "$what: one colour line"
    e2e_expect_eq "$(grep -E -- "$kColourLine" <<<"$lines" | grep -cE -- "^$colour$")" 1 "$what: the colour heard"
    e2e_expect_eq "$(tail -n 1 <<<"$lines" | grep -cE -- "^$colour$")" 1 "$what: the colour is the last thing said"
}

# expect_no_colour WHAT: Orca said no colour line since the mark.
expect_no_colour() {
    e2e_expect_eq "$(speech_since_mark | grep -cE -- "$kColourLine" || true)" 0 "$1: no colour line"
}

# The colour the window shows, as its HTML field reads it.
html_colour() {
    client tree "$kApp" | sed -nE 's/^ *text \| HTML-Color \| (#[0-9A-F]{6})$/\1/p'
}

# spoken_colour HTML: the colour line for an HTML text, as a pattern.
spoken_colour() {
    local hex=${1#\#}
    printf '#%s, Rot %d, Grün %d, Blau %d' "$hex" "0x${hex:0:2}" "0x${hex:2:2}" "0x${hex:4:2}"
}

keys() {
    local key
    for key in "$@"; do
        xdotool key "$key"
        wait_until_quiet "$kBetweenKeysMs"
    done
}

# pointer_at CONTROL X Y: a point given from a control's top-left corner,
# on the screen.
pointer_at() {
    local x y wx wy _
    read -r x y <<<"$(e2e_at "$1" "$2" "$3")"
    read -r wx wy _ <<<"$(e2e_window_geometry)"
    echo "$((wx + x)) $((wy + y))"
}

e2e_start_xvfb 1920x1080x24
prepare_home
start_session_bus
start_accessibility_bus
start_orca
mark_speech
# Qt joins the accessibility bus only if the screen reader is on when the
# program starts: the program comes after Orca, as it would on a desktop.
e2e_start_app
wait_until_said "^Rot: text"
show_speech "start: the window comes up with the focus in Rot"

# A whole Tab round back to "Rot": every control says its name, and only
# the stepper speaks the colour, which is its value.
mark_speech
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
wait_until_said "^Rot: text"
show_speech "a Tab round"
round=$(speech_since_mark)
e2e_expect_eq "$(grep -cE -- "$kColourLine" <<<"$round")" 1 "a Tab round: one colour line"
# Orca 43 says the value before the role, Orca 48 after it.
stepper_line='^Alle Kanäle (#000000, Rot 0, Grün 0, Blau 0 spin button|spin button #000000, Rot 0, Grün 0, Blau 0)$'
e2e_expect_eq "$(grep -E -- "$kColourLine" <<<"$round" | grep -cE -- "$stepper_line")" 1 \
    "a Tab round: the stepper reads the colour as its value"

# Typing a number is heard once, when it is complete.
mark_speech
xdotool type 200
expect_colour_heard "typing 200 into Rot" "#C80000, Rot 200, Grün 0, Blau 0"

keys shift+Tab shift+Tab shift+Tab
mark_speech
xdotool key Right
expect_colour_heard "a track-bar step" "#C90000, Rot 201, Grün 0, Blau 0"
e2e_expect_eq "$(speech_since_mark | head -n 1)" 201 "a track-bar step: the bar says its value first"
mark_speech
xdotool key Right
expect_colour_heard "a second track-bar step" "#CA0000, Rot 202, Grün 0, Blau 0"

# A held key is one action, heard when it is let go. The hold is long
# enough for the key to repeat, and short enough to stay below 255.
mark_speech
xdotool keydown Right
sleep 1
xdotool keyup Right
wait_until_said "$kColourLine"
expect_colour_heard "the arrow key held on a track bar" "$(spoken_colour "$(html_colour)")"
e2e_expect_eq "$((0x$(html_colour | cut -c2-3) > 205))" 1 "the held key repeated"

mark_speech
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab
wait_until_quiet
e2e_expect_eq "$(speech_since_mark | grep -c "spin button")" 1 "the stepper has the focus"
start_colour=$(html_colour)
red=$((0x${start_colour:1:2} + 1))
((red <= 255)) || red=255
mark_speech
xdotool key Right
expect_colour_heard "a stepper step up" "$(printf '#%02X0101, Rot %d, Grün 1, Blau 1' "$red" "$red")"
mark_speech
xdotool key Left
expect_colour_heard "a stepper step down" "$(spoken_colour "$start_colour")"

# drag_over X Y: a left drag from the point, down and to the right.
drag_over() {
    local step
    xdotool mousemove "$1" "$2" mousedown 1
    for step in 1 2 3 4 5 6 7 8; do
        xdotool mousemove "$(($1 + step * 8))" "$(($2 + step * 5))"
    done
    xdotool mouseup 1
}

# A press on each picture, and a drag over it.
for picture in ImagePic1 Image1; do
    read -r x y <<<"$(pointer_at "$picture" 30 10)"
    mark_speech
    xdotool mousemove "$x" "$y" click 1
    wait_until_said "$kColourLine"
    expect_colour_heard "a press on $picture" "$(spoken_colour "$(html_colour)")"
    mark_speech
    drag_over "$x" "$y"
    wait_until_said "$kColourLine"
    expect_colour_heard "a drag over $picture" "$(spoken_colour "$(html_colour)")"
done
before=$(html_colour)
read -r x y <<<"$(pointer_at Image2 60 60)"
mark_speech
xdotool mousemove "$x" "$y" click 1
wait_until_said "$kColourLine"
e2e_expect_eq "$([[ $(html_colour) != "$before" ]] && echo changed)" changed "a press on the wheel picks a colour"
expect_colour_heard "a press on the wheel" "$(spoken_colour "$(html_colour)")"
mark_speech
drag_over "$x" "$y"
wait_until_said "$kColourLine"
expect_colour_heard "a drag over the wheel" "$(spoken_colour "$(html_colour)")"

# The screen picker: pressed on its button, dragged over the spectrum and
# let go there.
before=$(html_colour)
read -r bx by <<<"$(pointer_at SpeedButton1 16 16)"
read -r sx sy <<<"$(pointer_at ImagePic1 40 60)"
mark_speech
# A drag at the pace of a hand, a tick's length per step, that comes to
# rest for a few ticks on the spectrum before it is let go.
xdotool mousemove "$bx" "$by" mousedown 1
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove "$((bx + (sx - bx) * step / 10))" "$((by + (sy - by) * step / 10))"
    sleep 0.06
done
sleep 0.2
xdotool mouseup 1
wait_until_said "$kColourLine"
e2e_expect_eq "$([[ $(html_colour) != "$before" ]] && echo changed)" changed "the screen picker picks a colour"
expect_colour_heard "a screen-picker drag" "$(spoken_colour "$(html_colour)")"

# Copying: Tab into the HTML field selects its text, which Ctrl+C copies;
# the copy button, which takes no focus, is pressed by the screen reader's
# press action.
keys shift+Tab
e2e_set_selection clipboard "something else"
mark_speech
xdotool key ctrl+c
wait_until_quiet
show_speech "Ctrl+C in the HTML field"
expect_no_colour "Ctrl+C"
e2e_expect_eq "$(e2e_clipboard)" "$(html_colour)" "Ctrl+C copied the HTML text"
e2e_set_selection clipboard "something else"
mark_speech
client press "$kApp" "HTML-Color kopieren"
wait_until_said "^HTML-Color kopiert$"
show_speech "the press action of the HTML copy button"
expect_no_colour "copying"
e2e_expect_eq "$(e2e_clipboard)" "$(html_colour)" "the press action copied the HTML text"

# The error box is read whole, and the field keeps the focus after it.
keys shift+Tab shift+Tab shift+Tab End
mark_speech
xdotool key BackSpace
wait_until_said "$kColourLine"
mark_speech
xdotool type .
_box_shows() {
    [[ -n $(e2e_other_windows) ]]
}
e2e_wait_until 10000 _box_shows || { show_speech "no error box"; e2e_fail "no error box came up"; }
e2e_focus "$(e2e_other_windows | head -n 1)"
# Orca 48 names the role "button", Orca 43 "push button".
wait_until_said "^OK (push )?button$"
show_speech "the error box"
e2e_expect_eq "$(speech_since_mark | grep -cE "^'[0-9]*\.' ist kein gültiger Integerwert$")" 1 "the error box is read out"
expect_no_colour "the error box"
mark_speech
xdotool key Return
e2e_focus
wait_until_said "^Rot: text$"
show_speech "OK in the error box"
expect_no_colour "OK in the error box"

# The colour dialog opens on black, whatever the colour is now: OK makes
# black the colour.
read -r px py <<<"$(pointer_at pnlPreview 95 20)"
mark_speech
xdotool mousemove "$px" "$py" click --repeat 2 --delay 80 1
dialog=$(e2e_wait_window "Select Color") || e2e_fail "the colour dialog did not come up"
e2e_focus "$dialog"
wait_until_quiet
show_speech "the colour dialog opens"
expect_no_colour "opening the colour dialog"
mark_speech
xdotool key Return
e2e_focus
expect_colour_heard "OK in the colour dialog" "#000000, Rot 0, Grün 0, Blau 0"

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
