#!/usr/bin/env bash
# The screen picker on a headless sway whose output has scale 2: the aiming
# cursor's square marks the pixel the picker samples, 16 physical pixels
# right of and below the hot spot, as at scale 1. Held just left of a border
# between blue and orange, the square sits on the blue side and blue is
# picked; a cursor drawn twice as large would put its square over orange.
source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"
# shellcheck source=SCRIPTDIR/sway_picker_lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/sway_picker_lib.sh"

# Stripes of 32 physical pixels, blue then orange, which sway draws pixel
# for pixel: a border from blue to orange at physical x = 64k + 32.
{
    echo "P3 64 1 255"
    for ((x = 0; x < 64; x++)); do
        if ((x < 32)); then echo "51 102 204"; else echo "250 140 20"; fi
    done
} >"$SWAY_TMP/stripes.ppm"
export SWAY_SCALE=2
SWAY_OUTPUT_SETTINGS="scale $SWAY_SCALE" sway_start $((2 * kScreenWidth)) $((2 * kScreenHeight)) "$SWAY_TMP/stripes.ppm"
sway_start_app

# The border at physical x 224; the hot spot at physical (206, 100), layout
# (103, 50), samples physical x 222, two pixels left of it. The square of a
# cursor drawn at twice its size would mark physical x 238, orange.
drag_to 103 50
e2e_wait_until 10000 aiming_cursor_shows || true
e2e_expect_eq "$(aiming_cursor_colours) $(magnifier_at "$kSampledBlock,$kSampledBlock")" "000000 3366CC" \
    "the aiming cursor's square at scale 2 lies around the sampled pixel, which is blue"
sway_pointer release
e2e_expect_eq "$(html_text)" "#3366CC" "at scale 2 the picked colour is the one under the cursor's square"
