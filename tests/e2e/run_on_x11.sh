#!/usr/bin/env bash
# Runs a program, such as one of the Qt Test programs, on an Xvfb of its own
# with Qt's xcb platform, so that what it reads back from the screen comes
# from a real X server and not from Qt's offscreen copy:
#
#   run_on_x11.sh PROGRAM [ARGS...]
#
# TINTOMAT_XVFB_ARGS adds arguments for the Xvfb, such as
# "-extension MIT-SHM" for a server without shared memory, as a remote
# display is.
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

read -ra xvfb_args <<<"${TINTOMAT_XVFB_ARGS:-}"
e2e_start_xvfb 1920x1080x24 "${xvfb_args[@]}"
QT_QPA_PLATFORM=xcb "$@"
