#!/usr/bin/env bash
# The unprivileged user tintomat-e2e, as which the Wayland tests run their
# desktops when they run as root (sway and the portal refuse root). ctest
# runs this once before those tests start, so that they never race to create
# it; sourced, it gives e2e_user_ready to a test run on its own.
#
#   bash tests/e2e/e2e_user.sh      # creates the user when missing
#   source tests/e2e/e2e_user.sh; e2e_user_ready

readonly E2E_USER=tintomat-e2e

# e2e_user_ready: the user exists, with a group of its own name; as another
# user than root there is nothing to do, since the tests then run as that.
e2e_user_ready() {
    ((EUID == 0)) || return 0
    id -u "$E2E_USER" >/dev/null 2>&1 && return 0
    "$(command -v useradd || echo /usr/sbin/useradd)" --system --user-group --no-create-home \
        --home-dir /nonexistent --shell /usr/sbin/nologin "$E2E_USER" ||
        { echo "FAIL: could not create the user $E2E_USER" >&2; exit 1; }
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -euo pipefail
    e2e_user_ready
    echo "the user $E2E_USER is there"
fi
