# shellcheck shell=bash
# It is a library: its variables serve the scripts that source it.
# shellcheck disable=SC2034
# The screen picker as a user drives it on a headless sway: the places of
# the picker button, the magnifier and the HTML field in the window, a drag
# from the button, the HTML text as a copy gives it, and the magnifier's
# pixels as the screen shows them. Sourced after sway_lib.sh.

# Client coordinates, in the window's own pixels.
read -r kPickerX kPickerY <<<"$(e2e_centre SpeedButton1)"
read -r kMagnifierX kMagnifierY _ <<<"$(e2e_place Image3)"
read -r kHtmlFieldX kHtmlFieldY <<<"$(e2e_centre edtHTMLColor)"
read -r kHtmlCopyX kHtmlCopyY <<<"$(e2e_centre SpeedButton_cpHTML)"
readonly kPickerX kPickerY kMagnifierX kMagnifierY kHtmlFieldX kHtmlFieldY kHtmlCopyX kHtmlCopyY
readonly kMagnifierSize=$E2E_MAGNIFIER_SIZE kCrosshair=$E2E_CROSSHAIR kSampledBlock=$E2E_SAMPLED_BLOCK
readonly kSampleOffset=$E2E_SAMPLE_OFFSET kMagnification=$E2E_MAGNIFICATION
# The magnified square, from the hot spot: it starts left of and above it.
readonly kSquareStart=$E2E_SQUARE_START kSquareEnd=$((E2E_SQUARE_START + E2E_SQUARE_SIZE))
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
    e2e_wait_until 10000 "$@" || true
    sway_pointer release
}

clipboard_is_not() {
    [[ $(sway_clipboard) != "$1" ]]
}

# What a user gets who triple-clicks the HTML field to select it all and
# presses the copy button beside it.
html_text() {
    local before
    before=$(sway_clipboard)
    sway_click $((SWAY_WIN_X + kHtmlFieldX)) $((SWAY_WIN_Y + kHtmlFieldY)) 3
    sway_click $((SWAY_WIN_X + kHtmlCopyX)) $((SWAY_WIN_Y + kHtmlCopyY))
    # The copy reaches the clipboard once the program has handled the click.
    e2e_wait_until 2000 clipboard_is_not "$before" || true
    sway_clipboard
}

# A headless output has no cursor plane: sway draws the pointer into the
# frames the picker copies, so the magnifier shows the aiming cursor over
# the screen. Its picture reaches from 7 screen pixels before the hot spot
# to 21 after it, with a clear square from 2 before the sampled spot to 2
# after it (magnifier pixels 0 to 51 and 36 to 45 at twice the size). Only
# what it leaves free is compared, and to within 2 steps a channel: now and
# then a copied frame keeps a trace of sway's faint arrow shadow there, one
# step darker.
kCursorEnd=$(((21 + 1 - E2E_SQUARE_START) * kMagnification))
kHoleStart=$((kSampledBlock - 2 * kMagnification)) kHoleEnd=$((kSampledBlock + 3 * kMagnification - 1))

# "none", or the first magnifier pixel that differs from what is expected:
# CENTRE on the sampled pixel's block (from 40, 40 at twice the size),
# black on the crosshair's row and column (41), OTHERS everywhere else,
# except columns from OFF_FROM on, which lie off the screen and show black.
magnifier_difference() {
    local centre=$1 others=$2 off_from=${3:-$kMagnifierSize}
    sway_pixels $((SWAY_WIN_X + kMagnifierX)) $((SWAY_WIN_Y + kMagnifierY)) $kMagnifierSize $kMagnifierSize |
        awk -v c="$kCrosshair" -v block="$kSampledBlock" -v m="$kMagnification" -v centre="$centre" -v others="$others" -v off="$off_from" \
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
                    want = (x == c || y == c) ? "000000" : (x >= block && x < block + m && y >= block && y < block + m) ? centre : \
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

# magnifier_point DX DY: the magnifier pixel "X,Y" where the screen pixel
# DX, DY from the hot spot begins, or nothing where the magnifier does not
# show that pixel.
magnifier_point() {
    local x=$((($1 - kSquareStart) * kMagnification)) y=$((($2 - kSquareStart) * kMagnification))
    ((x >= 0 && y >= 0 && x < kMagnifierSize && y < kMagnifierSize)) && echo "$x,$y"
    return 0
}

# Black points of the aiming cursor that the magnifier shows: its dot at the
# hot spot, its frame above the sampled spot and right of it.
aiming_cursor_points() {
    magnifier_point 0 0
    magnifier_point "$kSampleOffset" $((kSampleOffset - 4))
    magnifier_point $((kSampleOffset + 4)) "$kSampleOffset"
}

# The colours the magnifier shows at the aiming cursor's points, each once:
# "000000" where the cursor shows.
aiming_cursor_colours() {
    # shellcheck disable=SC2046
    magnifier_at $(aiming_cursor_points) | tr ' ' '\n' | sort -u | tr '\n' ' ' | sed 's/ $//'
}

aiming_cursor_shows() {
    [[ $(aiming_cursor_colours) == 000000 ]]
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

shows_windows() {
    (($(program_windows | wc -l) == $1))
}

# Waits until the program shows COUNT windows; prints how many it shows.
wait_for_windows() {
    e2e_wait_until 5000 shows_windows "$1" || true
    program_windows | wc -l
}

# Closes the window the program showed last, an error box.
close_box() {
    local id
    id=$(program_windows | tail -1 | cut -d' ' -f1)
    sway_as_user swaymsg "[con_id=$id] kill" >/dev/null
}
