#!/usr/bin/env bash
# Runs the soak test in an Xvfb of its own whose desktop has vertical
# stripes 8 pixels wide in two colours, so that the screen picker's samples
# change as the pointer moves by 8 pixels.
#
#   tests/soak/run_soak.sh TST_SOAK [QT TEST ARGS...]
# shellcheck source=SCRIPTDIR/../e2e/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

soak=${1:?usage: run_soak.sh TST_SOAK [QT TEST ARGS...]}
shift

e2e_start_xvfb 1920x1080x24
# A tile 16 pixels wide and 1 high, its left half in the foreground colour.
printf '#define stripes_width 16\n#define stripes_height 1\nstatic unsigned char stripes_bits[] = {\n0xff, 0x00};\n' \
    >"$E2E_TMP/stripes.xbm"
xsetroot -bitmap "$E2E_TMP/stripes.xbm" -fg '#3366CC' -bg '#FA8C14'
mkdir -p "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_TMP/runtime" "$soak" "$@"
