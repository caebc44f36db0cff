# shellcheck shell=bash
# The checks every end-to-end library builds on: one line per expectation,
# "ok - WHAT" or "not ok - WHAT: ..." on standard error, and the end of the
# test on a failure that leaves nothing more to check.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/expect.sh"

# The program is started with its backends' logs on, so that a failed test
# shows what went wrong in the capture; each library prints the program's
# standard error when its test fails.
E2E_LOGGING_RULES="tintomat.capture.*=true"

# expect_same ACTUAL EXPECTED WHAT: says whether the two are equal and
# returns 1 when they are not, so that the caller counts the mismatch its
# own way and goes on.
expect_same() {
    local actual=$1 expected=$2 what=$3
    if [[ $actual == "$expected" ]]; then
        echo "ok - $what"
    else
        echo "not ok - $what: expected '$expected', got '$actual'" >&2
        return 1
    fi
}

e2e_fail() {
    echo "FAIL: $*" >&2
    exit 1
}
