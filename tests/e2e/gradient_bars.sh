# shellcheck shell=bash disable=SC2154 # win_x and win_y come from the test that sources this
# What the gradient bars should show, for the end-to-end tests; sourced
# after lib.sh, with win_x and win_y set to the window's client origin.

# Client coordinates of the gradient bars, from the layout: 128 columns from
# x 34, 5 rows each, one bar under each track bar.
read -r kBarLeft _ kBarWidth kBarHeight <<<"$(e2e_place pbhRed)"
declare -A kBarTop
for _bar in red:pbhRed green:pbhGreen blue:pbhBlue; do
    read -r _ "kBarTop[${_bar%%:*}]" _ <<<"$(e2e_place "${_bar#*:}")"
done
unset _bar
readonly kBarLeft kBarWidth kBarHeight kBarTop

# bar_ramp CHANNEL RED GREEN BLUE: one row of the bar of a channel at the
# colour, as RRGGBB words: the channel 0, 2, ..., 254, the others as given.
bar_ramp() {
    local channel=$1 red=$2 green=$3 blue=$4 i pixels=()
    for ((i = 0; i < kBarWidth; i++)); do
        case $channel in
        red) printf -v "pixels[i]" %02X%02X%02X $((2 * i)) "$green" "$blue" ;;
        green) printf -v "pixels[i]" %02X%02X%02X "$red" $((2 * i)) "$blue" ;;
        blue) printf -v "pixels[i]" %02X%02X%02X "$red" "$green" $((2 * i)) ;;
        esac
    done
    echo "${pixels[*]}"
}

# bar_pixels TOP: the bar's rows on the screen, one line each.
bar_pixels() {
    e2e_pixels $((win_x + kBarLeft)) $((win_y + $1)) "$kBarWidth" "$kBarHeight"
}

# bar_difference ROWS EXPECTED_ROW: "none", or where the rows first leave
# the expected row, readably.
bar_difference() {
    local rows=$1 expected=$2 row=0 col
    local -a want got
    read -ra want <<<"$expected"
    while read -ra got; do
        for ((col = 0; col < kBarWidth; col++)); do
            if [[ ${got[col]:-} != "${want[col]}" ]]; then
                echo "row $row column $((kBarLeft + col)): ${got[col]:-missing} instead of ${want[col]}"
                return
            fi
        done
        row=$((row + 1))
    done <<<"$rows"
    echo none
}
