#!/usr/bin/env bash
# Configures the source tree where the Wayland backends' build packages are
# missing (wayland-scanner, wayland-protocols, libpipewire): the default
# build leaves out just the backends that need them, and a backend asked for
# with ON stops the configure with the name of what it misses.
set -euo pipefail
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=tests/e2e/harness.sh
source "$source_dir/tests/e2e/harness.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# pkg-config sees every module of this machine but the hidden ones.
hidden=(wayland-scanner wayland-protocols libpipewire-0.3)
mkdir "$scratch/pc"
IFS=: read -ra pc_path <<<"$(pkg-config --variable pc_path pkg-config)"
for dir in "${pc_path[@]}"; do
    for pc in "$dir"/*.pc; do
        [[ -e $pc && ! -e $scratch/pc/${pc##*/} ]] && ln -s "$pc" "$scratch/pc/"
    done
done
for module in "${hidden[@]}"; do
    rm -f "$scratch/pc/$module.pc"
done
export PKG_CONFIG_LIBDIR=$scratch/pc PKG_CONFIG_PATH=

# configure NAME ARGS...: configures a scratch tree, its output in NAME.log.
configure() {
    local name=$1
    shift
    cmake -S "$source_dir" -B "$scratch/$name" "$@" >"$scratch/$name.log" 2>&1
}

built() {
    sed -n "s/^TINTOMAT_$2_BUILT:INTERNAL=//p" "$scratch/$1/CMakeCache.txt"
}

if configure auto; then
    e2e_expect_eq ok ok "the default configure passes without the Wayland build packages"
    for backend in WLROOTS PORTAL GTK_SHELL XDG_FOREIGN; do
        e2e_expect_eq "$(built auto $backend)" OFF "$backend is left out where its packages are missing"
    done
    e2e_expect_eq "$(built auto X11)" ON "X11 is built where xcb is found"
else
    cat "$scratch/auto.log" >&2
    e2e_fail "the default configure failed without the Wayland build packages"
fi

for asked in WLROOTS:wayland-scanner PORTAL:libpipewire-0.3 GTK_SHELL:wayland-scanner XDG_FOREIGN:wayland-protocols; do
    backend=${asked%%:*} missing=${asked#*:}
    if configure "$backend" "-DTINTOMAT_WITH_$backend=ON"; then
        e2e_expect_eq passed failed "TINTOMAT_WITH_$backend=ON without $missing"
    else
        named=$(tr -s ' \n' ' ' <"$scratch/$backend.log" | grep -c "TINTOMAT_WITH_$backend=ON, but .*$missing" || true)
        e2e_expect_eq "$named" 1 "TINTOMAT_WITH_$backend=ON without $missing fails and names it"
    fi
done

((E2E_FAILURES == 0))
