#!/usr/bin/env bash
# Picking a colour from the pictures with the real pointer: clicks on the
# colour wheel, its grey surround and the web palette, and left-button drags
# over the spectrum, one ending inside it and one leaving it. The colour is
# read back as a user would: the HTML text copied with its copy button.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# Client coordinates of the pictures and controls used here.
read -r kSpectrumX kSpectrumY _ <<<"$(e2e_place ImagePic1)"
read -r kPaletteX kPaletteY _ <<<"$(e2e_place Image1)"
read -r kWheelX kWheelY _ <<<"$(e2e_place Image2)"
read -r kHtmlFieldX kHtmlFieldY <<<"$(e2e_centre edtHTMLColor)"
read -r kHtmlCopyX kHtmlCopyY <<<"$(e2e_centre SpeedButton_cpHTML)"
readonly kSpectrumX kSpectrumY kPaletteX kPaletteY kWheelX kWheelY kHtmlFieldX kHtmlFieldY kHtmlCopyX kHtmlCopyY
# The preview panel shows the current colour; its middle tells when the
# program has taken a pick.
read -r kPreviewX kPreviewY <<<"$(e2e_centre pnlPreview)"
readonly kPreviewX kPreviewY

e2e_start_xvfb 1920x1080x24
e2e_start_app
read -r win_x win_y _ _ <<<"$(e2e_window_geometry)"

# Root coordinates of a client point.
at() {
    echo $((win_x + $1)) $((win_y + $2))
}

preview_shows() {
    local x y
    read -r x y <<<"$(at $kPreviewX $kPreviewY)"
    e2e_wait_pixel "$x" "$y" "$1" 3000
}

html_text() {
    local field button
    field=$(at $kHtmlFieldX $kHtmlFieldY)
    button=$(at $kHtmlCopyX $kHtmlCopyY)
    # shellcheck disable=SC2086 # two numbers each
    e2e_copied_text $field $button
}

click_at() {
    # shellcheck disable=SC2046
    xdotool mousemove --sync $(at "$1" "$2") click 1
}

# The spectrum as the screen shows it, as an HTML colour text.
spectrum_html() {
    # shellcheck disable=SC2046
    echo "#$(e2e_pixel $(at $((kSpectrumX + $1)) $((kSpectrumY + $2))))"
}

# expect_click WHAT X Y HTML: a click at the client point gives that colour.
expect_click() {
    click_at "$2" "$3"
    preview_shows "${4#\#}" || true
    e2e_expect_eq "$(html_text)" "$4" "a click on $1"
}

expect_click "the wheel halfway right" $((kWheelX + 150)) $((kWheelY + 100)) "#FF8282"
expect_click "the wheel's grey corner" $((kWheelX + 1)) $((kWheelY + 199)) "#C0C0C0"
expect_click "palette cell (35, 2)" $((kPaletteX + 355)) $((kPaletteY + 25)) "#66FFFF"

# A drag across the spectrum ends on the colour under the release point.
release_colour=$(spectrum_html 150 100)
# shellcheck disable=SC2046
{
    xdotool mousemove --sync $(at $((kSpectrumX + 20)) $((kSpectrumY + 20))) mousedown 1
    for point in "60 40" "100 70" "150 100"; do
        read -r x y <<<"$point"
        xdotool mousemove --sync $(at $((kSpectrumX + x)) $((kSpectrumY + y)))
    done
    xdotool mouseup 1
}
preview_shows "${release_colour#\#}" || true
e2e_expect_eq "$(html_text)" "$release_colour" "a drag across the spectrum ends on the colour under the release"

# A drag that leaves the spectrum, crosses the wheel and ends outside the
# window keeps the last colour picked inside; after the release plain moves
# over the spectrum pick nothing.
last_inside=$(spectrum_html 60 120)
# shellcheck disable=SC2046
{
    xdotool mousemove --sync $(at $((kSpectrumX + 200)) $((kSpectrumY + 10))) mousedown 1
    xdotool mousemove --sync $(at $((kSpectrumX + 60)) $((kSpectrumY + 120)))
    preview_shows "${last_inside#\#}" || true
    # Pauses keep the moves apart, so that none merges into the next.
    for point in "$((kSpectrumX - 10)) $((kSpectrumY + 120))" "$((kWheelX + 150)) $((kWheelY + 100))"; do
        read -r x y <<<"$point"
        xdotool mousemove --sync $(at "$x" "$y")
        sleep 0.1
    done
    # Root (5, 5) lies outside the centred window.
    xdotool mousemove --sync 5 5
    sleep 0.1
    xdotool mouseup 1
    xdotool mousemove --sync $(at $((kSpectrumX + 180)) $((kSpectrumY + 30)))
    sleep 0.1
}
e2e_expect_eq "$(html_text)" "$last_inside" "a drag that leaves the spectrum keeps the last colour picked inside"

e2e_expect_eq "$(e2e_close_request)" 0 "exit code after the close request"
