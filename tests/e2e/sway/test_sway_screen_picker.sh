#!/usr/bin/env bash
# The screen picker on a headless sway, with Tintomat a native Wayland
# client and no X display at all: a left press on the picker button, a drag
# onto the desktop outside the window and a release there take the colour 16
# pixels right of and below the pointer and show the screen around it,
# enlarged twice, with a black crosshair. Near the screen's right edge the
# sampled spot lies off the screen and gives white. Then on two outputs side
# by side, where each region is read from the output it lies on.
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"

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

sway_start $kScreenWidth $kScreenHeight "$SWAY_TMP/tile.ppm"
sway_start_app

# A hot spot whose sampled spot is the dot of the tile at (128, 128), left of
# and above the window that sway centres.
hot_x=$((2 * kTile + kDotX - kSampleOffset)) hot_y=$((2 * kTile + kDotY - kSampleOffset))
((hot_x + 36 <= SWAY_WIN_X && hot_y + 36 <= SWAY_WIN_Y)) || sway_fail "the window covers the magnified square"
drag_to "$hot_x" "$hot_y"
# The program's aiming cursor, set through Qt while the drag holds the
# pointer, is what sway draws: its black crosshair at the hot spot and the
# black square around the sampled spot, where an arrow has nothing. It is
# looked for while the button is down: once it is up, sway draws its own
# arrow out there, and a last tick may still copy that.
sway_wait_until 10000 aiming_cursor_shows || true
sway_expect_eq "$(magnifier_at 8,8 40,32 48,40)" "000000 000000 000000" \
    "the aiming cursor showed during the drag, outside the window too"
release_after magnifier_shows FA8C14 3366CC
sway_expect_eq "$(html_text)" "#FA8C14" "HTML text: the dot's colour, sampled 16 pixels right of and below the pointer"
sway_expect_eq "$(magnifier_difference FA8C14 3366CC)" none \
    "magnifier: the dot at the sampled block only, the blue pattern around it, the crosshair"

# A pointer 10 pixels from the right edge: the sample lies off the screen.
# Of the magnified square, from 4 pixels left of the hot spot, 14 screen
# pixels lie on the screen: magnifier columns 0 to 27.
drag_to $((kScreenWidth - 10)) 100
release_after magnifier_shows 000000 3366CC 28
sway_expect_eq "$(html_text)" "#FFFFFF" "HTML text after picking off the screen"
sway_expect_eq "$(magnifier_difference 000000 3366CC 28)" none "magnifier at the right edge of the screen"
sway_stop

# --- Two outputs side by side -----------------------------------------------
# Each shows the pattern from its own top-left corner, so the dots of the
# right one lie at 1280 + 20 + 64k. The window is on the left one.
sway_start $kScreenWidth $kScreenHeight "$SWAY_TMP/tile.ppm" 2
sway_start_app

# The sampled spot on the dot of the right output's tile at (128, 128), in
# the output's own place: a hot spot taken in the left one's would miss it.
drag_to $((kScreenWidth + 2 * kTile + kDotX - kSampleOffset)) $((2 * kTile + kDotY - kSampleOffset))
release_after magnifier_shows FA8C14 3366CC
sway_expect_eq "$(html_text)" "#FA8C14" "HTML text: the dot of the right output"
sway_expect_eq "$(magnifier_difference FA8C14 3366CC)" none "magnifier on the right output"

# A square across the two outputs' border, with no dot in it: blue from both,
# where a part not read would show black.
drag_to $((kScreenWidth - 20)) 100
release_after magnifier_shows 3366CC 3366CC
sway_expect_eq "$(html_text)" "#3366CC" "HTML text beside the border, on the left output"
sway_expect_eq "$(magnifier_difference 3366CC 3366CC)" none "magnifier across the border of the two outputs"
