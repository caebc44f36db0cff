#!/usr/bin/env bash
# The test desktops' watch over their services: a service that ends while a
# test runs, or does not come up, fails the test within seconds and names
# it, even while the test waits on something else; one the test ends on
# purpose, having said so, does not. Each case is a small test script of its
# own, run here, its exit code, its time and its words checked; the last
# one ends the real WirePlumber of a real mutter desktop.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=SCRIPTDIR/../harness.sh
source "$here/../harness.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/tintomat-services-test.XXXXXX")
trap 'rm -rf "$work"' EXIT

# run_case NAME SCRIPT: runs SCRIPT (bash, the libraries' folder in $e2e)
# and sets status, said and took_ms, the time from its start or from the
# moment it marks with "fault_at".
run_case() {
    printf 'set -euo pipefail\ne2e=%q\nfault_at() { echo "fault at ${EPOCHREALTIME/./}" >&2; }\n%s\n' \
        "$here/.." "$2" >"$work/$1.sh"
    local start=${EPOCHREALTIME/./} fault
    status=0
    said=$(timeout 60 bash "$work/$1.sh" 2>&1 >/dev/null) || status=$?
    fault=$(sed -n 's/^fault at //p' <<<"$said")
    took_ms=$(((${EPOCHREALTIME/./} - ${fault:-$start}) / 1000))
}

# expect_case NAME SCRIPT STATUS WORDS MAX_MS: the case ends with STATUS
# (0, or 1 for a failure), within MAX_MS, its output holding WORDS.
expect_case() {
    local name=$1 script=$2 want_status=$3 words=$4 max_ms=$5 verdict=ok
    run_case "$name" "$script"
    ((status == want_status)) || verdict="exit $status"
    [[ $said == *"$words"* ]] || verdict="it said: $said"
    ((took_ms <= max_ms)) || verdict="it took $took_ms ms"
    e2e_expect_eq "$verdict" ok "$name: exit $want_status within $max_ms ms, saying '$words'"
}

readonly watch='source "$e2e/desktop_services.sh"; trap services_unwatch EXIT
sleep 60 >/dev/null 2>&1 & helper=$!
service_watch helper $helper /dev/null'

expect_case "an unannounced end during a long wait" "$watch
fault_at; kill \$helper; sleep 30" 1 "FAIL: helper ended while the test ran" 3000

expect_case "an end announced first" "$watch
service_stops helper; kill \$helper; sleep 1; echo done >&2" 0 done 3000

expect_case "an end before the service is up, with its log" 'source "$e2e/desktop_services.sh"; trap services_unwatch EXIT
log=$(mktemp); sh -c "echo no seat; exit 1" >"$log" 2>&1 & service_watch helper $! "$log"
service_wait_up helper "its socket" false' 1 "helper ended before its socket was there" 3000
[[ $said == *"no seat"* ]] || e2e_expect_eq "$said" "... no seat ..." "the failure shows the service's log"

expect_case "a service that runs but never comes up" "$watch
service_wait_up helper 'its socket' false" 1 "helper runs, but its socket was not there within 5 s" 7000

# The real desktop: WirePlumber killed behind the harness's back, while the
# test waits on the screen.
expect_case "WirePlumber ended on the mutter desktop" 'source "$e2e/portal/mutter_session.sh"
mutter_session_start 1280x800
fault_at
kill -KILL "$(desktop_pid wireplumber)"
sleep 30' 1 "FAIL: wireplumber ended while the test ran" 5000
# Said to the harness first, the same end is part of the test.
expect_case "WirePlumber ended and started again through the harness" 'source "$e2e/portal/mutter_session.sh"
mutter_session_start 1280x800
desktop_kill wireplumber
sleep 1
desktop_restart wireplumber
sleep 1
echo done >&2' 0 done 30000

if e2e_expectations_failed; then
    exit 1
fi
echo "all passed"
