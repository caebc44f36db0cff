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
e2e_striped_desktop
mkdir -p "$E2E_TMP/runtime"
chmod 700 "$E2E_TMP/runtime"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$E2E_TMP/runtime" "$soak" "$@"
