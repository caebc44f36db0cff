#!/usr/bin/env bash
# Bad text pasted through a field's own context menu, into each of the eight
# text fields of the running program: long texts, non-ASCII, control
# characters, binary junk and numbers that only look plausible. The paste
# goes past the key filters, so only the field's MaxLength bounds it and the
# conversion judges what is left. The program never crashes or hangs: every
# paste is answered, either by a canonical channel field with the colour
# following, or by the error box with the field keeping what was pasted; the
# HTML and TColor fields take whatever fits and change nothing.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# The application title comes from the program file's name: started as
# "tintomat", the error box's caption is "tintomat".
readonly kBoxCaption=tintomat
cp "${TINTOMAT_BIN:?TINTOMAT_BIN must name the program under test}" "$E2E_TMP/tintomat"
TINTOMAT_BIN=$E2E_TMP/tintomat

# Client coordinates of the middle of each field: its group box's place plus
# the field's place inside it plus half its size.
declare -rA kFieldAt=(
    [edtRed]="60 254" [edtGreen]="60 276" [edtBlue]="60 298"             # GroupBox1 (8, 228)
    [edtRGBRed]="138 254" [edtRGBGreen]="138 276" [edtRGBBlue]="138 298" # GroupBox3 (86, 228)
    [edtHTMLColor]="235 298"                                             # GroupBox2 (202, 272)
    [edtTColor]="328 298"                                                # GroupBox4 (294, 272)
)
readonly kDecimalFields=(edtRed edtGreen edtBlue)
readonly kHexFields=(edtRGBRed edtRGBGreen edtRGBBlue)
readonly kPreview=($(e2e_centre pnlPreview))
# Every paste starts from this colour, so that each accepted one is seen to
# change its channel and an error to change nothing.
readonly kStartValue=100 kStartHex=64
readonly kSentinel=clipboard-sentinel
readonly kWaitMs=5000

# The cases. Decimal and hex columns: "=TEXT" when the paste is accepted and
# the field ends canonical with TEXT, the channel taking its value; "!TEXT"
# when the conversion fails, the error box shows and the field keeps TEXT.
# HTML and TColor columns: what the field holds afterwards. A field keeps
# only as many UTF-16 units as its MaxLength allows (3 decimal, 2 hex, 7 HTML,
# 8 TColor); the hex fields convert "0x" followed by their text.
names=() texts=() decimal=() hex=() html=() tcolor=()
row() {
    names+=("$1") texts+=("$2") decimal+=("$3") hex+=("$4") html+=("$5") tcolor+=("$6")
}
long_hex=$(printf '7f%.0s' {1..5000})
long_zeros=$(printf '0%.0s' {1..10000})
#   name                 clipboard      decimal   hex      HTML           TColor
row "leading spaces"     " 7"           "=7"      "! 7"    " 7"           " 7"
# shellcheck disable=SC2016 # a literal "$"
row "dollar prefix"      '$FF'          "=255"    '!$F'    '$FF'          '$FF'
row "negative number"    "-5"           "=0"      "!-5"    "-5"           "-5"
row "trailing space"     "1 "           "!1 "     "!1 "    "1 "           "1 "
row "0x prefix, cut"     "0x1F"         "=1"      "!0x"    "0x1F"         "0x1F"
row "10,000 hex digits"  "$long_hex"    "!7f7"    "=7F"    "7f7f7f7"      "7f7f7f7f"
row "10,000 zeros"       "$long_zeros"  "=0"      "=00"    "0000000"      "00000000"
row "non-ASCII"          "äöü€😀"       "!äöü"    "!äö"    "äöü€😀"       "äöü€😀"
# The cut falls inside the emoji's surrogate pair; the half left reads back
# as "?".
row "half an emoji"      "12😀"         "!12?"    "=12"    "12😀"         "12😀"
row "control characters" $'\t1\n2\r3'   $'!\t1\n' $'!\t1' $'\t1\n2\r3'   $'\t1\n2\r3'
# Bytes that are no UTF-8 arrive as U+FFFD each.
row "binary junk"        $'\e[31m\a\x7f\xff\xfe\x01' $'!\e[3' $'!\e[' $'\e[31m\a\x7f' $'\e[31m\a\x7f\xef\xbf\xbd'


# One other window: the context menu while it is open, the error box while
# it is shown.
one_other_window() { [[ $(e2e_other_windows | wc -l) == 1 ]]; }

expect_alive() {
    kill -0 "$E2E_APP_PID" 2>/dev/null || e2e_fail "the program died after $1"
}

# in_field FIELD [XDOTOOL COMMANDS...]: clicks into the field, selects its
# whole text and goes on with the commands. No delays: the X server keeps
# the order of the events anyway.
in_field() {
    local field=$1
    shift
    # shellcheck disable=SC2086 # the coordinates are two words on purpose
    xdotool mousemove --window "$E2E_WINDOW" ${kFieldAt[$field]} click --delay 0 1 \
        key --delay 0 Home shift+End "$@"
}

# menu_command FIELD KEY: selects the field's whole text, opens its context
# menu with a right click and chooses the item whose accelerator is KEY
# (Qt's untranslated menu: &Undo, &Redo, Cu&t, &Copy, &Paste, Delete,
# Select All).
menu_command() {
    local field=$1 key=$2 menu
    in_field "$field" click --delay 0 3
    e2e_wait_until "$kWaitMs" one_other_window || e2e_fail "no context menu opened on $field"
    menu=$(e2e_other_windows)
    xdotool key "$key"
    e2e_wait_until "$kWaitMs" e2e_window_unmapped "$menu" || e2e_fail "the context menu of $field stayed open after '$key'"
}

set_clipboard() {
    e2e_set_selection clipboard "$1"
}

clipboard_changed() { [[ $(e2e_clipboard 2>/dev/null || true) != "$kSentinel" ]]; }

# Sets field_text to the whole text of a field, copied through its context
# menu: a channel field's own Ctrl+C arrives as a control character and is
# dropped. A variable, as $(...) would drop trailing newlines.
read_field() {
    set_clipboard "$kSentinel"
    menu_command "$1" c
    e2e_wait_until "$kWaitMs" clipboard_changed || e2e_fail "Copy in the context menu of $1 copied nothing"
    # The full stop keeps the trailing newlines here.
    field_text=$(e2e_clipboard && printf .)
    field_text=${field_text%.}
}

preview() { e2e_pixel $((win_x + kPreview[0])) $((win_y + kPreview[1])); }

# The preview's colour with every channel at the start value but one.
preview_with() {
    local channel=$1 value=$2 pairs=("$kStartHex" "$kStartHex" "$kStartHex")
    printf -v "pairs[channel]" %02X "$value"
    printf %s%s%s "${pairs[@]}"
}

# expect_error_box WHAT: one box captioned with the application title,
# owned by the program; Return closes it.
expect_error_box() {
    local box
    e2e_wait_until "$kWaitMs" one_other_window || e2e_fail "no error box after $1"
    box=$(e2e_other_windows)
    e2e_expect_eq "$(xdotool getwindowname "$box")" "$kBoxCaption" "error box after $1"
    [[ $(xdotool getwindowfocus) == "$box" ]] || e2e_focus "$box"
    xdotool key Return
    e2e_wait_until "$kWaitMs" e2e_window_unmapped "$box" || e2e_fail "the error box after $1 did not close with Return"
    [[ $(xdotool getwindowfocus) == "$((E2E_WINDOW))" ]] || e2e_focus
}

type_start_value() {
    in_field "${kDecimalFields[$1]}" type "$kStartValue"
}

wait_for_start_colour() {
    e2e_wait_pixel $((win_x + kPreview[0])) $((win_y + kPreview[1])) "$kStartHex$kStartHex$kStartHex" ||
        e2e_fail "typing $kStartValue did not bring back the start colour"
}

# paste_into_channel FIELD CHANNEL BASE OUTCOME TEXT WHAT, BASE 10 or 16.
paste_into_channel() {
    local field=$1 channel=$2 base=$3 outcome=$4 text=$5 what=$6 expected
    set_clipboard "$text"
    menu_command "$field" p
    expect_alive "$what"
    if [[ $outcome == =* ]]; then
        expected=$(preview_with "$channel" $((${base}#${outcome#=})))
        e2e_wait_pixel $((win_x + kPreview[0])) $((win_y + kPreview[1])) "$expected" ||
            e2e_fail "the preview shows $(preview), not $expected, after $what"
        e2e_expect_eq "$(e2e_other_windows)" "" "no error box after $what"
        read_field "$field"
        e2e_expect_eq "$field_text" "${outcome#=}" "$field canonical after $what"
        type_start_value "$channel"
        wait_for_start_colour
    else
        expect_error_box "$what"
        read_field "$field"
        e2e_expect_eq "$field_text" "${outcome#!}" "$field keeps the text after $what"
        e2e_expect_eq "$(preview)" "$kStartHex$kStartHex$kStartHex" "the colour stays after $what"
    fi
}

paste_into_free_field() {
    local field=$1 kept=$2 text=$3 what=$4
    set_clipboard "$text"
    menu_command "$field" p
    expect_alive "$what"
    read_field "$field"
    e2e_expect_eq "$field_text" "$kept" "$field holds what fits after $what"
    e2e_expect_eq "$(e2e_other_windows)" "" "no error box after $what"
    e2e_expect_eq "$(preview)" "$kStartHex$kStartHex$kStartHex" "the colour stays after $what"
}

e2e_start_xvfb 1920x1080x24
e2e_start_app
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"
for channel in 0 1 2; do
    type_start_value "$channel"
done
wait_for_start_colour

for ((i = 0; i < ${#names[@]}; i++)); do
    for channel in 0 1 2; do
        paste_into_channel "${kDecimalFields[channel]}" "$channel" 10 "${decimal[i]}" "${texts[i]}" \
            "pasting ${names[i]} into ${kDecimalFields[channel]}"
        paste_into_channel "${kHexFields[channel]}" "$channel" 16 "${hex[i]}" "${texts[i]}" \
            "pasting ${names[i]} into ${kHexFields[channel]}"
    done
    paste_into_free_field edtHTMLColor "${html[i]}" "${texts[i]}" "pasting ${names[i]} into edtHTMLColor"
    paste_into_free_field edtTColor "${tcolor[i]}" "${texts[i]}" "pasting ${names[i]} into edtTColor"
done

# After all that the program still takes a typed colour and ends cleanly.
in_field edtRed type 200
e2e_expect_eq "$(e2e_wait_pixel $((win_x + kPreview[0])) $((win_y + kPreview[1])) C86464 && preview)" C86464 \
    "typing 200 into edtRed still colours the preview"
e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
