# shellcheck shell=bash
# It is a library: its variables serve the scripts that source it.
# shellcheck disable=SC2034
# Helpers for Tintomat's end-to-end tests on a headless sway: the compositor,
# one virtual pointer for the whole run, the real program as a native
# Wayland client with no X display at all, and ways to read the screen and
# the clipboard as a user would.
#
#   source "$(dirname "${BASH_SOURCE[0]}")/sway_lib.sh"
#
# Needs TINTOMAT_SWAY_TOOLS, the folder of wl-virtual-pointer, and
# TINTOMAT_BIN, the program. sway refuses to run as root, so as root every
# Wayland process runs as the user tintomat-e2e (../e2e_user.sh). sway is
# watched while it runs (../desktop_services.sh): should it end, the test
# fails at once, saying so; a test that ends sway on purpose says
# `service_stops sway` first (sway_stop does). Everything started here is stopped when the
# script exits; the script fails if any expectation did.

set -euo pipefail

# shellcheck source=SCRIPTDIR/../harness.sh
source "$(dirname "${BASH_SOURCE[0]}")/../harness.sh"
# shellcheck source=SCRIPTDIR/../e2e_user.sh
source "$(dirname "${BASH_SOURCE[0]}")/../e2e_user.sh"
# shellcheck source=SCRIPTDIR/../desktop_services.sh
source "$(dirname "${BASH_SOURCE[0]}")/../desktop_services.sh"

readonly SWAY_USER=$E2E_USER
SWAY_PID=
SWAY_POINTER_PID=
SWAY_APP_PID=
SWAY_RUNTIME=
SWAY_TMP=$(mktemp -d "${TMPDIR:-/tmp}/tintomat-sway.XXXXXX")

# Ends the program, the virtual pointer and sway, those that run.
_sway_end_processes() {
    local pid
    service_stops sway
    for pid in "$SWAY_APP_PID" "$SWAY_POINTER_PID" "$SWAY_PID"; do
        [[ -n $pid ]] || continue
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

_sway_on_exit() {
    local status=$?
    if ((status == 0)) && e2e_expectations_failed; then
        status=1
    fi
    if ((status != 0)) && [[ -n $SWAY_PID ]]; then
        local shot="${TMPDIR:-/tmp}/tintomat-sway-$(basename "$0" .sh).png"
        sway_as_user grim "$shot" 2>/dev/null && echo "screenshot of the screen: $shot" >&2
        [[ -s $SWAY_TMP/app.log ]] && sed 's/^/tintomat: /' "$SWAY_TMP/app.log" >&2
    fi
    services_unwatch
    _sway_end_processes
    [[ -n $SWAY_RUNTIME ]] && rm -rf "$SWAY_RUNTIME"
    rm -rf "$SWAY_TMP"
    exit "$status"
}
trap _sway_on_exit EXIT

# sway_stop: ends the program, the virtual pointer and sway, so that a script
# can go on with another sway of another layout.
sway_stop() {
    _sway_end_processes
    [[ -n $SWAY_POINTER_PID ]] && exec {SWAY_POINTER_IN}>&- {SWAY_POINTER_OUT}<&-
    rm -f "$SWAY_TMP/pointer.in" "$SWAY_TMP/pointer.out"
    rm -rf "$SWAY_RUNTIME"
    SWAY_APP_PID='' SWAY_POINTER_PID='' SWAY_PID='' SWAY_RUNTIME=''
    unset WAYLAND_DISPLAY SWAYSOCK
}

# Runs a command as the Wayland session's user, in the session's
# environment: no X display, the German locale pinned as in the X11 tests.
sway_as_user() {
    _sway_user_prefix
    "${SWAY_USER_PREFIX[@]}" "$@"
}

# The words that run a command as sway_as_user does, in SWAY_USER_PREFIX,
# for commands started in the background whose own process id counts.
_sway_user_prefix() {
    SWAY_USER_PREFIX=()
    ((EUID == 0)) && SWAY_USER_PREFIX=(setpriv --reuid "$SWAY_USER" --regid "$(id -g "$SWAY_USER")" --init-groups)
    # sway takes even an empty SWAYSOCK as its socket's path.
    # The session's own folder is the working one: the build's may be closed
    # to the user.
    SWAY_USER_PREFIX+=(env -C "$SWAY_RUNTIME" -u DISPLAY -u WAYLAND_SOCKET -u WAYLAND_DISPLAY -u SWAYSOCK
        XDG_RUNTIME_DIR="$SWAY_RUNTIME" HOME="$SWAY_RUNTIME" LANG=C.UTF-8 LC_ALL=C.UTF-8)
    [[ -n ${WAYLAND_DISPLAY:-} ]] && SWAY_USER_PREFIX+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
    [[ -n ${SWAYSOCK:-} ]] && SWAY_USER_PREFIX+=(SWAYSOCK="$SWAYSOCK")
    return 0
}

# sway_start WIDTH HEIGHT BACKGROUND [OUTPUTS]: a headless sway with OUTPUTS
# outputs (1 by default) of WIDTH x HEIGHT pixels side by side, each showing
# BACKGROUND, an image file tiled over it from the output's top-left corner.
# Exports WAYLAND_DISPLAY and SWAYSOCK, and starts the virtual pointer.
# SWAY_OUTPUT_SETTINGS (for example "scale 2") is added to every output's
# line; with SWAY_XWAYLAND=1 sway starts XWayland, and sway_x11_display
# names its display.
sway_start() {
    local width=$1 height=$2 background=$3 outputs=${4:-1} tries socket output
    e2e_user_ready
    SWAY_RUNTIME=$(mktemp -d "${TMPDIR:-/tmp}/tintomat-sway-runtime.XXXXXX")
    chmod 0700 "$SWAY_RUNTIME"
    cp "$background" "$SWAY_RUNTIME/background"
    # Windows float where sway puts them, so that the background shows
    # around the program.
    {
        [[ ${SWAY_XWAYLAND:-} == 1 ]] || echo "xwayland disable"
        for ((output = 1; output <= outputs; output++)); do
            echo "output HEADLESS-$output mode ${width}x$height position $(((output - 1) * width)) 0" \
                "bg $SWAY_RUNTIME/background tile ${SWAY_OUTPUT_SETTINGS:-}"
        done
        echo 'for_window [app_id=".*"] floating enable'
        echo 'for_window [class=".*"] floating enable'
    } >"$SWAY_RUNTIME/config"
    ((EUID == 0)) && chown -R "$SWAY_USER:" "$SWAY_RUNTIME"
    WAYLAND_DISPLAY='' SWAYSOCK='' _sway_user_prefix
    "${SWAY_USER_PREFIX[@]}" WLR_BACKENDS=headless WLR_HEADLESS_OUTPUTS="$outputs" WLR_RENDERER=pixman \
        WLR_LIBINPUT_NO_DEVICES=1 sway -c "$SWAY_RUNTIME/config" >"$SWAY_TMP/sway.log" 2>&1 &
    SWAY_PID=$!
    # sway takes the first free socket name in its runtime folder, whatever
    # it is asked for; the folder is ours alone.
    for ((tries = 0; tries < 500; tries++)); do
        kill -0 "$SWAY_PID" 2>/dev/null || { cat "$SWAY_TMP/sway.log" >&2; e2e_fail "sway did not start"; }
        socket=$(find "$SWAY_RUNTIME" -maxdepth 1 -name 'sway-ipc.*.sock' -print -quit)
        if [[ -n $socket && -S $SWAY_RUNTIME/wayland-1 ]] &&
            SWAYSOCK=$socket sway_as_user swaymsg -t get_version >/dev/null 2>&1; then
            export WAYLAND_DISPLAY=wayland-1 SWAYSOCK=$socket
            service_watch sway "$SWAY_PID" "$SWAY_TMP/sway.log"
            # shellcheck disable=SC2046
            _sway_start_pointer $(_sway_layout_size)
            return 0
        fi
        sleep 0.02
    done
    e2e_fail "sway did not answer within 10 s"
}

# The X display of sway's XWayland, as sway gives it to what it starts.
sway_x11_display() {
    local file=$SWAY_RUNTIME/x11-display
    rm -f "$file"
    sway_as_user swaymsg exec "echo \$DISPLAY >$file" >/dev/null
    e2e_wait_until 5000 test -s "$file" || e2e_fail "sway names no X display"
    cat "$file"
}

# The layout's size, "WIDTH HEIGHT", which a turned output changes.
_sway_layout_size() {
    sway_as_user swaymsg -t get_outputs -r |
        jq -r '[(map(.rect.x + .rect.width) | max), (map(.rect.y + .rect.height) | max)] | "\(.[0]) \(.[1])"'
}

# The virtual pointer's moves take the layout as it is now, after outputs
# were added or changed.
sway_pointer_follow_layout() {
    # shellcheck disable=SC2046
    sway_pointer extent $(_sway_layout_size)
}

# sway_user_program FILE: the path of a copy of the program FILE that the
# session's user may run, wherever the build lies, with the screen-capture
# modules that lie beside it.
sway_user_program() {
    local copy modules
    copy="$SWAY_RUNTIME/bin/$(basename "$1")"
    if [[ ! -x $copy ]]; then
        mkdir -p "$SWAY_RUNTIME/bin"
        cp "$1" "$copy"
        modules=("$(dirname "$1")"/tintomat-capture-*.so)
        [[ -e ${modules[0]} ]] && cp "${modules[@]}" "$SWAY_RUNTIME/bin/"
        ((EUID == 0)) && chown -R "$SWAY_USER:" "$SWAY_RUNTIME/bin"
    fi
    echo "$copy"
}

_sway_start_pointer() {
    local pointer
    pointer=$(sway_user_program "${TINTOMAT_SWAY_TOOLS:?}/wl-virtual-pointer")
    mkfifo "$SWAY_TMP/pointer.in" "$SWAY_TMP/pointer.out"
    _sway_user_prefix
    "${SWAY_USER_PREFIX[@]}" "$pointer" "$1" "$2" \
        <"$SWAY_TMP/pointer.in" >"$SWAY_TMP/pointer.out" &
    SWAY_POINTER_PID=$!
    exec {SWAY_POINTER_IN}>"$SWAY_TMP/pointer.in" {SWAY_POINTER_OUT}<"$SWAY_TMP/pointer.out"
    _sway_pointer_answer
}

_sway_pointer_answer() {
    local answer
    read -r -t 10 answer <&"$SWAY_POINTER_OUT" || e2e_fail "the virtual pointer did not answer"
    [[ $answer == ok ]] || e2e_fail "the virtual pointer answered $answer"
}

# sway_pointer COMMAND...: "move X Y", "press" or "release", handled by the
# compositor when this returns.
sway_pointer() {
    echo "$*" >&"$SWAY_POINTER_IN"
    _sway_pointer_answer
}

# The program's window as "X Y WIDTH HEIGHT" of its content, in layout
# pixels, or nothing while sway shows none.
sway_window_geometry() {
    sway_as_user swaymsg -t get_tree -r |
        jq -r --argjson pid "$SWAY_APP_PID" '
            [.. | objects | select(.pid? == $pid and .visible? == true)] | first // empty |
            "\(.rect.x + .window_rect.x) \(.rect.y + .window_rect.y) \(.window_rect.width) \(.window_rect.height)"'
}

# Starts the program with the environment given before it (VAR=value...,
# or env with its own options and assignments)
# and waits until its window stands still: sway places a new window twice
# while its title bar settles, an X11 one through XWayland on a busy machine
# a good while after it first shows it, so the window must keep its place
# for half a second.
sway_start_app() {
    local tries last='' now program still=0
    program=$(sway_user_program "${TINTOMAT_BIN:?}")
    _sway_user_prefix
    "${SWAY_USER_PREFIX[@]}" QT_LOGGING_RULES="$E2E_LOGGING_RULES" "$@" "$program" >"$SWAY_TMP/app.log" 2>&1 &
    SWAY_APP_PID=$!
    for ((tries = 0; tries < 200; tries++)); do
        kill -0 "$SWAY_APP_PID" 2>/dev/null || { cat "$SWAY_TMP/app.log" >&2; e2e_fail "tintomat ended at start"; }
        now=$(sway_window_geometry)
        if [[ -n $now && $now == "$last" ]]; then
            still=$((still + 1))
        else
            still=0
        fi
        if ((still >= 5)); then
            read -r SWAY_WIN_X SWAY_WIN_Y _ _ <<<"$now"
            return 0
        fi
        last=$now
        sleep 0.1
    done
    e2e_fail "tintomat's window did not settle within 20 s"
}

# sway_pixels X Y W H: a rectangle of the screen, one row per line of
# RRGGBB words; SWAY_SCALE names the outputs' scale where it is not 1.
sway_pixels() {
    local x=$1 y=$2 w=$3 h=$4 scale=${SWAY_SCALE:-1}
    # At a scale above 1 grim gives each layout pixel as scale x scale
    # physical ones: the top-left one of each stands for it.
    sway_as_user grim -g "$x,$y ${w}x$h" -t ppm - | tail -c $((w * h * scale * scale * 3)) | od -An -v -tx1 |
        tr -d ' \n' | fold -w $((w * scale * 6)) | awk -v s="$scale" '
            (NR - 1) % s == 0 {
                line = ""
                for (i = 1; i <= length($0); i += 6 * s) line = line (line == "" ? "" : " ") substr($0, i, 6)
                print toupper(line)
            }'
    echo
}

# The clipboard's text, as a paste would get it.
sway_clipboard() {
    sway_as_user wl-paste --no-newline 2>/dev/null || true
}

# sway_click X Y [COUNT]: COUNT left clicks at a layout point.
sway_click() {
    local x=$1 y=$2 count=${3:-1} i
    sway_pointer move "$x" "$y"
    for ((i = 0; i < count; i++)); do
        sway_pointer press
        sway_pointer release
    done
}
