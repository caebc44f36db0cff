#!/usr/bin/env bash
# Compiles one include at a time with a library's own include path, as the
# build gives it: what a layer may see compiles, and what lies above it or
# inside another layer's private folders is not found.
#
#   test_include_layering.sh COMPILER PATHS_DIR
#
# PATHS_DIR holds, for each library, NAME.txt with its include folders, one
# a line.
set -euo pipefail
compiler=$1 paths_dir=$2
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/harness.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# library  include  sees (yes: compiles; no: not found)
cases=(
    "tintomat_colour colour/Conversions.h yes"
    "tintomat_colour platform/Types.h yes"
    "tintomat_colour platform/controls/TEdit.h no"
    "tintomat_colour platform/capture/TDeviceContext.h no"
    "tintomat_colour ui/FormTintomat.h no"
    "tintomat_colour res/Picture.h no"
    "tintomat_colour <QString> no"
    "tintomat_res platform/runtime/TScreen.h no"
    "tintomat_ui colour/Conversions.h yes"
    "tintomat_ui platform/controls/TEdit.h yes"
    "tintomat_ui platform/capture/TDeviceContext.h yes"
    "tintomat_ui platform/capture/x11/X11Backends.h no"
    "tintomat_ui platform/capture/wayland/WaylandSocketProbe.h no"
    "tintomat_ui platform/capture/wayland/portal/PortalSession.h no"
    "tintomat_ui app/Tintomat.h no"
    "tintomat_ui <QWidget> no"
    "tintomat_app ui/FormTintomat.h yes"
    "tintomat_platform platform/capture/x11/X11Backends.h yes"
    "tintomat_platform ui/FormTintomat.h no"
    "tintomat_platform colour/Conversions.h no"
    "tintomat_wlroots platform/capture/ScreenCapture.h yes"
    "tintomat_wlroots platform/capture/wayland/portal/PortalSession.h no"
    "tintomat_wlroots platform/capture/x11/X11Backends.h no"
)

for entry in "${cases[@]}"; do
    read -r library header expected <<<"$entry"
    paths=$paths_dir/$library.txt
    # A backend left out of this build has no path to check.
    [[ -f $paths ]] || continue
    flags=()
    while IFS= read -r dir; do
        [[ -n $dir ]] && flags+=("-I$dir")
    done <"$paths"
    if [[ $header == "<"* ]]; then line="#include $header"; else line="#include \"$header\""; fi
    printf '%s\n' "$line" >"$scratch/probe.cpp"
    if "$compiler" -std=c++20 -fsyntax-only "${flags[@]}" "$scratch/probe.cpp" 2>"$scratch/errors"; then
        sees=yes
    elif grep -q "No such file or directory" "$scratch/errors"; then
        sees=no
    else
        sees="an error: $(head -n 3 "$scratch/errors" | tr '\n' ' ')"
    fi
    e2e_expect_eq "$sees" "$expected" "$library sees $header"
done

((E2E_FAILURES == 0))
