#!/usr/bin/env bash
# The screen picker on a real X server: a left press on the picker button, a
# drag onto the desktop outside the window and a release there take the
# colour 16 pixels right of and below the pointer and show the screen around
# it, enlarged twice, with a black crosshair. First on one plain screen, then
# on two monitors side by side with the window scaled twice, where every
# position must be taken in the screen's physical pixels.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Client coordinates, in the window's own (unscaled) pixels.
read -r kPickerX kPickerY <<<"$(e2e_centre SpeedButton1)"
read -r kMagnifierX kMagnifierY _ <<<"$(e2e_place Image3)"
readonly kPickerX kPickerY kMagnifierX kMagnifierY kMagnifierSize=$E2E_MAGNIFIER_SIZE
readonly kCrosshair=$E2E_CROSSHAIR kSampledBlock=$E2E_SAMPLED_BLOCK
# The magnified square, from the hot spot: it starts left of and above it.
readonly kSquareStart=$E2E_SQUARE_START kSquareEnd=$((E2E_SQUARE_START + E2E_SQUARE_SIZE))
read -r kHtmlFieldX kHtmlFieldY <<<"$(e2e_centre edtHTMLColor)"
read -r kHtmlCopyX kHtmlCopyY <<<"$(e2e_centre SpeedButton_cpHTML)"
readonly kHtmlFieldX kHtmlFieldY kHtmlCopyX kHtmlCopyY kSampleOffset=$E2E_SAMPLE_OFFSET

scale=1
win_x=0
win_y=0

# Root coordinates of a point of the window's client area.
root_x() { echo $((win_x + scale * $1)); }
root_y() { echo $((win_y + scale * $1)); }

# pick_at X Y CENTRE OTHERS: presses the left button on the picker button,
# drags to the root point X Y and releases there once the magnifier shows
# what magnifier_difference CENTRE OTHERS expects, or after 10 s, when the
# checks that follow show what went wrong: the ticks come late on a busy
# machine.
pick_at() {
    local x=$1 y=$2
    xdotool mousemove --sync "$(root_x $kPickerX)" "$(root_y $kPickerY)" mousedown 1
    xdotool mousemove --sync $(((x + $(root_x $kPickerX)) / 2)) $(((y + $(root_y $kPickerY)) / 2))
    xdotool mousemove --sync "$x" "$y"
    e2e_wait_until 10000 magnifier_shows "$3" "$4" || true
    xdotool mouseup 1
}

magnifier_shows() {
    [[ $(magnifier_difference "$1" "$2") == none ]]
}

html_text() {
    e2e_copied_text "$(root_x $kHtmlFieldX)" "$(root_y $kHtmlFieldY)" "$(root_x $kHtmlCopyX)" "$(root_y $kHtmlCopyY)"
}

# "none", or the first magnifier pixel that differs from what is expected:
# CENTRE on the sampled pixel's block (from 40, 40 at twice the size), black
# on the crosshair's row and column (41), OTHERS everywhere else. Pixels are the magnifier's own; with the
# window scaled each covers scale x scale screen pixels.
magnifier_difference() {
    local centre=$1 others=$2
    e2e_pixels "$(root_x $kMagnifierX)" "$(root_y $kMagnifierY)" \
        $((scale * kMagnifierSize)) $((scale * kMagnifierSize)) |
        awk -v s="$scale" -v c="$kCrosshair" -v block="$kSampledBlock" -v m="$E2E_MAGNIFICATION" -v centre="$centre" -v others="$others" '
            {
                y = int((NR - 1) / s)
                for (i = 1; i <= NF; i++) {
                    x = int((i - 1) / s)
                    want = (x == c || y == c) ? "000000" : (x >= block && x < block + m && y >= block && y < block + m) ? centre : others
                    if ($i != want) {
                        printf "(%d, %d) is %s instead of %s\n", x, y, $i, want
                        found = 1
                        exit
                    }
                }
            }
            END { if (!found) print "none" }'
}

start_app_at_scale() {
    scale=$1
    QT_SCALE_FACTOR=$scale e2e_start_app
    read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"
}

# --- One screen of 1920 x 1080 in one colour --------------------------------
e2e_start_xvfb 1920x1080x24
xsetroot -solid '#3366CC'
start_app_at_scale 1

pick_at 200 200 3366CC 3366CC
e2e_expect_eq "$(html_text)" "#3366CC" "HTML text after picking from the desktop"
e2e_expect_eq "$(magnifier_difference 3366CC 3366CC)" none \
    "magnifier in the desktop's colour with a black crosshair on row and column 41"

# The release outside the window ended picking: a change of the desktop now
# leaves the magnifier as it was.
xsetroot -solid '#FA8C14'
sleep 0.2
e2e_expect_eq "$(magnifier_difference 3366CC 3366CC)" none "no tick after the release outside the window"
e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the first layout"
e2e_stop_xvfb

# --- Two monitors side by side, the window scaled twice ---------------------
# One root of 2560 x 1440 split by RandR into a left monitor of 1280 x 1024
# and a right one of 1280 x 1440, which leaves a gap below the left one. The
# desktop is tiled with a 64 x 64 pattern that has one orange pixel, at
# (20, 37) of each tile, on blue.
e2e_start_xvfb 2560x1440x24
xrandr --setmonitor left 1280/339x1024/271+0+0 screen >/dev/null
xrandr --setmonitor right 1280/339x1440/381+1280+0 none >/dev/null
readonly kTile=64 kDotX=20 kDotY=37
{
    echo "#define dot_width $kTile"
    echo "#define dot_height $kTile"
    echo "static unsigned char dot_bits[] = {"
    for ((row = 0; row < kTile; row++)); do
        for ((byte = 0; byte < kTile / 8; byte++)); do
            value=0
            if ((row == kDotY && byte == kDotX / 8)); then
                value=$((1 << (kDotX % 8)))
            fi
            printf '0x%02x,' "$value"
        done
        echo
    done
    echo "};"
} >"$E2E_TMP/dot.xbm"
xsetroot -bitmap "$E2E_TMP/dot.xbm" -fg '#FA8C14' -bg '#3366CC'
start_app_at_scale 2

# A pointer whose sampled spot is the dot of the tile at (1920, 320) on the
# right monitor, above the window.
read -r _ _ _ win_height <<<"$(e2e_window_geometry)"
hot_x=$((1920 + kDotX - kSampleOffset)) hot_y=$((320 + kDotY - kSampleOffset))
((hot_y + kSquareEnd <= win_y || win_y + win_height <= hot_y + kSquareStart)) || e2e_fail "the window covers the magnified square"
pick_at "$hot_x" "$hot_y" FA8C14 3366CC
e2e_expect_eq "$(html_text)" "#FA8C14" "HTML text: the dot's colour, sampled in physical pixels on the second monitor"
e2e_expect_eq "$(magnifier_difference FA8C14 3366CC)" none \
    "magnifier: the dot at the sampled block only, the blue pattern around it, the crosshair"

# In the gap below the left monitor there is no screen: the sample gives
# white and the magnifier shows its fill colour, black.
pick_at 600 1200 000000 000000
e2e_expect_eq "$(html_text)" "#FFFFFF" "HTML text after picking where no monitor is"
e2e_expect_eq "$(magnifier_difference 000000 000000)" none "magnifier where no monitor is"
e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the second layout"
e2e_stop_xvfb

# --- A 16-bit screen ---------------------------------------------------------
# Red and blue have 5 bits there, green 6. The desktop colour #AD86AD is one
# the screen holds exactly, as the pixel 21, 33, 21: the X server widens a
# channel by repeating its bits (10101 becomes 10101101, 173), where scaling by
# 255 / 31 and truncating would read it as #AC85AC.
e2e_start_xvfb 1920x1080x16
xsetroot -solid '#AD86AD'
start_app_at_scale 1
pick_at 200 200 AD86AD AD86AD
e2e_expect_eq "$(html_text)" "#AD86AD" "HTML text after picking from a 16-bit desktop"
e2e_expect_eq "$(e2e_close_request)" 0 "exit code on the 16-bit screen"
