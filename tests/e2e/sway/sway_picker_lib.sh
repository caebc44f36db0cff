# shellcheck shell=bash
# It is a library: its variables serve the scripts that source it.
# shellcheck disable=SC2034
# The screen picker as a user drives it on a headless sway: the places of
# the picker button, the magnifier and the HTML field in the window, a drag
# from the button, the HTML text as a copy gives it, and the magnifier's
# pixels as the screen shows them. Sourced after sway_lib.sh.

# Client coordinates, in the window's own pixels.
readonly kPickerX=$((8 + 36 + 16)) kPickerY=$((128 + 32 + 16))
readonly kMagnifierX=$((8 + 98 + 1)) kMagnifierY=$((128 + 10 + 1)) kMagnifierSize=80
readonly kCrosshair=41
readonly kHtmlFieldX=$((202 + 6 + 27)) kHtmlFieldY=$((272 + 16 + 10))
readonly kHtmlCopyX=$((202 + 64 + 11)) kHtmlCopyY=$((272 + 16 + 11))
readonly kSampleOffset=16
readonly kScreenWidth=1280 kScreenHeight=800

# The desktop: a 64 x 64 tile of blue with one orange pixel at (20, 37),
# repeated over the screen, so that a sample taken a pixel off the right
# place shows.
readonly kTile=64 kDotX=20 kDotY=37
{
    echo "P3 $kTile $kTile 255"
    for ((y = 0; y < kTile; y++)); do
        for ((x = 0; x < kTile; x++)); do
            if ((x == kDotX && y == kDotY)); then echo "250 140 20"; else echo "51 102 204"; fi
        done
    done
} >"$SWAY_TMP/tile.ppm"

# drag_to X Y: presses the left button on the picker button and drags to the
# layout point X Y, where the button stays down until release_after.
drag_to() {
    local x=$1 y=$2 picker_x=$((SWAY_WIN_X + kPickerX)) picker_y=$((SWAY_WIN_Y + kPickerY))
    sway_pointer move "$picker_x" "$picker_y"
    sway_pointer press
    sway_pointer move $(((x + picker_x) / 2)) $(((y + picker_y) / 2))
    sway_pointer move "$x" "$y"
}

# release_after CONDITION [ARGS...]: releases the button once the condition
# holds, or after 10 s, when the checks that follow show what went wrong.
# The picker's ticks and the frames it copies come late on a busy machine.
release_after() {
    sway_wait_until 10000 "$@" || true
    sway_pointer release
}

# What a user gets who triple-clicks the HTML field to select it all and
# presses the copy button beside it.
html_text() {
    local before tries
    before=$(sway_clipboard)
    sway_click $((SWAY_WIN_X + kHtmlFieldX)) $((SWAY_WIN_Y + kHtmlFieldY)) 3
    sway_click $((SWAY_WIN_X + kHtmlCopyX)) $((SWAY_WIN_Y + kHtmlCopyY))
    for ((tries = 0; tries < 100; tries++)); do
        [[ $(sway_clipboard) != "$before" ]] && break
        sleep 0.02
    done
    sway_clipboard
}

# A headless output has no cursor plane: sway draws the pointer into the
# frames the picker copies, so the magnifier shows the aiming cursor over
# the screen. Its picture reaches from 7 pixels before the hot spot to 21
# after it, magnifier pixels 0 to 51, with a clear square around the sampled
# spot, magnifier pixels 36 to 45. Only what it leaves free is compared,
# and to within 2 steps a channel: now and then a copied frame keeps a
# trace of sway's faint arrow shadow there, one step darker.
kCursorEnd=52 kHoleStart=36 kHoleEnd=45

# "none", or the first magnifier pixel that differs from what is expected:
# CENTRE at the sampled block's top-left pixel (40, 40), black on row and
# column 41, OTHERS everywhere else, except columns from OFF_FROM on, which
# lie off the screen and show black.
magnifier_difference() {
    local centre=$1 others=$2 off_from=${3:-$kMagnifierSize}
    sway_pixels $((SWAY_WIN_X + kMagnifierX)) $((SWAY_WIN_Y + kMagnifierY)) $kMagnifierSize $kMagnifierSize |
        awk -v c="$kCrosshair" -v centre="$centre" -v others="$others" -v off="$off_from" \
            -v free="$kCursorEnd" -v hole="$kHoleStart" -v hole_end="$kHoleEnd" '
            function channel(rgb, i) { return index("0123456789ABCDEF", substr(rgb, i, 1)) * 16 - 17 + \
                index("0123456789ABCDEF", substr(rgb, i + 1, 1)) }
            function near(a, b,    i, d) {
                for (i = 1; i <= 5; i += 2) {
                    d = channel(a, i) - channel(b, i)
                    if (d > 2 || d < -2) return 0
                }
                return 1
            }
            NF == 0 { next }
            {
                y = NR - 1
                for (x = 0; x < NF; x++) {
                    if (x < free && y < free && !(x >= hole && x <= hole_end && y >= hole && y <= hole_end))
                        continue
                    want = (x == c || y == c) ? "000000" : (x == 40 && y == 40) ? centre : \
                        (x >= off) ? "000000" : others
                    if (!near($(x + 1), want)) {
                        printf "(%d, %d) is %s instead of %s\n", x, y, $(x + 1), want
                        found = 1
                        exit
                    }
                }
            }
            END { if (!found) print "none" }'
}

# The magnifier's pixels at "X,Y" points, space-separated.
magnifier_at() {
    sway_pixels $((SWAY_WIN_X + kMagnifierX)) $((SWAY_WIN_Y + kMagnifierY)) $kMagnifierSize $kMagnifierSize |
        awk -v points="$*" '
            NF > 0 { row[NR - 1] = $0 }
            END {
                n = split(points, list, " ")
                for (i = 1; i <= n; i++) {
                    split(list[i], xy, ","); split(row[xy[2]], pixels, " ")
                    printf "%s%s", pixels[xy[1] + 1], (i < n ? " " : "\n")
                }
            }'
}

aiming_cursor_shows() {
    [[ $(magnifier_at 8,8 40,32 48,40) == "000000 000000 000000" ]]
}

# Whether the magnifier shows what magnifier_difference compares with.
magnifier_shows() {
    [[ $(magnifier_difference "$@") == none ]]
}

# The windows the program shows, one "ID X Y WIDTH HEIGHT" line each.
program_windows() {
    sway_as_user swaymsg -t get_tree -r |
        jq -r --argjson pid "$SWAY_APP_PID" '
            .. | objects | select(.pid? == $pid and .visible? == true) |
            "\(.id) \(.rect.x) \(.rect.y) \(.rect.width) \(.rect.height)"'
}

# Waits until the program shows COUNT windows; prints how many it shows.
wait_for_windows() {
    local count=$1 tries shown
    for ((tries = 0; tries < 100; tries++)); do
        shown=$(program_windows | wc -l)
        ((shown == count)) && break
        sleep 0.05
    done
    echo "$shown"
}

# Closes the window the program showed last, an error box.
close_box() {
    local id
    id=$(program_windows | tail -1 | cut -d' ' -f1)
    sway_as_user swaymsg "[con_id=$id] kill" >/dev/null
}
