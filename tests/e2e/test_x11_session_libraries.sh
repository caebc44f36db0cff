#!/usr/bin/env bash
# An X11 session loads only what it uses: the running program has mapped
# xcb, through which it reads the screen, but neither a Wayland
# screen-capture module nor PipeWire, which only the portal's module links.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# mapped PATTERN: the names of the program's mapped files that match
# PATTERN, or "none".
mapped() {
    local files
    files=$(awk '{ print $6 }' "/proc/$E2E_APP_PID/maps" | grep -oE "$1" | sort -u | tr '\n' ' ')
    echo "${files:-none}"
}

e2e_start_xvfb 1920x1080x24
e2e_start_app
e2e_expect_eq "$(mapped 'libxcb-shm[^/]*')" "libxcb-shm.so.0.0.0 " "xcb's shared memory is mapped"
e2e_expect_eq "$(mapped 'tintomat-capture-[^/]*|libpipewire[^/]*')" none "no capture module and no PipeWire"
e2e_expect_eq "$(e2e_close_request)" 0 "a close request ends it with exit code 0"
