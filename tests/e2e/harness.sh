# shellcheck shell=bash
# It is a library: its variables serve the scripts that source it.
# shellcheck disable=SC2034
# The words every end-to-end suite speaks, on X11, on sway, on the GNOME
# desktop and with the screen reader: waiting for something to happen,
# expecting, failing, and the places of the window's controls and the
# screen picker's geometry as the build writes them from the program's own
# tables.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/harness.sh"
#
# An expectation prints one line, "ok - WHAT", or "not ok - WHAT: ..." on
# standard error; a mismatch is counted in E2E_FAILURES and the test goes
# on, so that one run shows every failed check, and each suite fails its
# test at the end when any was counted. e2e_fail ends the test at once.
#
# The places need TINTOMAT_E2E_TOOLS, the folder where the build wrote
# layout-places.sh.

# The program is started with its backends' logs on, so that a failed test
# shows what went wrong in the capture; each library prints the program's
# standard error when its test fails.
E2E_LOGGING_RULES="tintomat.capture.*=true"

E2E_FAILURES=0

# e2e_expect_eq ACTUAL EXPECTED WHAT: says whether the two are equal and
# counts a mismatch; a suite that wants to keep something of the moment,
# such as a screenshot, defines e2e_on_mismatch.
e2e_expect_eq() {
    local actual=$1 expected=$2 what=$3
    if [[ $actual == "$expected" ]]; then
        echo "ok - $what"
        return 0
    fi
    echo "not ok - $what: expected '$expected', got '$actual'" >&2
    E2E_FAILURES=$((E2E_FAILURES + 1))
    if declare -F e2e_on_mismatch >/dev/null; then
        e2e_on_mismatch
    fi
    return 0
}

# e2e_expectations_failed: whether any expectation failed; says how many.
e2e_expectations_failed() {
    ((E2E_FAILURES > 0)) || return 1
    echo "$E2E_FAILURES expectation(s) failed" >&2
}

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# e2e_wait_until TIMEOUT_MS COMMAND [ARGS...]: runs the command every
# E2E_WAIT_STEP seconds (0.01 unless a suite whose checks cost more sets it)
# until it succeeds; returns 1 when it has not by the deadline. The one way
# the tests wait for something to happen: a condition with a deadline, no
# fixed sleeps.
E2E_WAIT_STEP=0.01
e2e_wait_until() {
    local deadline=$((${EPOCHREALTIME/./} + $1 * 1000))
    shift
    until "$@"; do
        ((${EPOCHREALTIME/./} < deadline)) || return 1
        sleep "$E2E_WAIT_STEP"
    done
}

# The controls' places and the screen picker's geometry (E2E_SAMPLE_OFFSET,
# E2E_SQUARE_SIZE, E2E_SQUARE_START, E2E_MAGNIFICATION, E2E_MAGNIFIER_SIZE,
# E2E_SAMPLED_BLOCK, E2E_CROSSHAIR), written from the program's tables at
# build time.
if [[ -r ${TINTOMAT_E2E_TOOLS:-}/layout-places.sh ]]; then
    # shellcheck source=/dev/null
    source "$TINTOMAT_E2E_TOOLS/layout-places.sh"
fi

# e2e_place NAME: a control's "LEFT TOP WIDTH HEIGHT" in the window's client
# area, as the layout table has it.
e2e_place() {
    [[ -n ${E2E_PLACES[$1]:-} ]] || e2e_fail "no control $1 in the layout (is layout-places.sh built?)"
    echo "${E2E_PLACES[$1]}"
}

# e2e_centre NAME: the middle of a control, "X Y" in the window.
e2e_centre() {
    local left top width height
    read -r left top width height <<<"$(e2e_place "$1")"
    echo "$((left + width / 2)) $((top + height / 2))"
}

# e2e_at NAME X Y: a point given from a control's top-left corner, "X Y" in
# the window.
e2e_at() {
    local left top rest
    read -r left top rest <<<"$(e2e_place "$1")"
    echo "$((left + $2)) $((top + $3))"
}
