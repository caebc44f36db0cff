#!/usr/bin/env bash
# The Debian package as a user gets it: built by cpack, unpacked into a
# scratch root with dpkg -x (never into the system), its files checked with
# the tools a desktop and a software centre use, its dependencies naming
# Qt 6, and the program started the way its desktop entry says, its window
# of the class the entry names, and closed again with exit code 0.
#
# Needs TINTOMAT_BUILD_DIR, a built tree, and TINTOMAT_E2E_TOOLS.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/lib.sh"

readonly kAppId=de.tintomat.Tintomat

# yes_if COMMAND...: "yes" when the command succeeds, else what it said, so
# that a failed check shows why.
yes_if() {
    local said
    if said=$("$@" 2>&1); then
        echo yes
    else
        echo "no: $said"
    fi
}

# listed NAME LIST: whether a Depends list names the package NAME, or its
# 64-bit time variant NAMEt64 (Debian 13 renamed some libraries so).
listed() {
    [[ $2 =~ (^|, )$1(t64)?( |,|$) ]]
}

# appstream_accepts FILE: "yes" when appstreamcli finds no error in FILE,
# else what it said. appstream 1.0 exits 3 where it found only warnings
# (such as no homepage URL, which this program has none of), earlier ones 0;
# its errors are the lines that start with "E:".
appstream_accepts() {
    local said status=0
    said=$(appstreamcli validate --no-net "$1" 2>&1) || status=$?
    if ((status == 0)) || { ((status == 3)) && ! grep -q '^E:' <<<"$said"; }; then
        [[ $said == *W:* ]] && echo "# appstreamcli warns: $(grep '^W:' <<<"$said" | tr '\n' ' ')" >&2
        echo yes
    else
        echo "no: $said"
    fi
}

build=${TINTOMAT_BUILD_DIR:?TINTOMAT_BUILD_DIR must name a built tree}
# lib.sh removes its scratch folder when the script ends.
packages=$E2E_TMP/packages
root=$E2E_TMP/root

# The package goes to a folder of its own, so that a `--target package` in
# the same tree at the same time does not get in the way.
(cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$packages") >"$E2E_TMP/cpack.log" 2>&1 ||
    e2e_fail "cpack failed: $(cat "$E2E_TMP/cpack.log")"
debs=("$packages"/tintomat_*_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || e2e_fail "cpack made no single tintomat_<version>_<arch>.deb: ${debs[*]}"
deb=${debs[0]}
e2e_expect_eq "$(basename "$deb")" \
    "tintomat_$(dpkg-deb -f "$deb" Version)_$(dpkg-deb -f "$deb" Architecture).deb" \
    "the file is named tintomat_<version>_<arch>.deb"
e2e_expect_eq "$(dpkg-deb -f "$deb" Package) $(dpkg-deb -f "$deb" Section)" "tintomat graphics" \
    "package tintomat in section graphics"

# dpkg-shlibdeps found the Qt libraries the executable links.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6core6 libqt6gui6 libqt6widgets6; do
    e2e_expect_eq "$(yes_if listed "$library" "$depends")" yes "Depends names $library: $depends"
done
e2e_expect_eq "$(yes_if listed qt6-translations-l10n "$depends")" yes "Depends names Qt's translations: $depends"
# and PipeWire, which only the portal's screen-capture module links.
e2e_expect_eq "$(yes_if listed libpipewire-0.3-0 "$depends")" yes "Depends names PipeWire: $depends"

dpkg -x "$deb" "$root"
share=$root/usr/share

e2e_expect_eq "$(yes_if test -x "$root/usr/bin/tintomat")" yes "usr/bin/tintomat is an executable"

entry=$share/applications/$kAppId.desktop
e2e_expect_eq "$(yes_if desktop-file-validate "$entry")" yes "desktop-file-validate accepts the entry"
e2e_expect_eq "$(grep -E '^(Name|GenericName|Categories|Icon)(\[de\])?=' "$entry" | sort | tr '\n' '|')" \
    "Categories=Graphics;|GenericName=Colour Picker|GenericName[de]=Farbwähler|Icon=$kAppId|Name=Tintomat|Name[de]=Tintomat|" \
    "the entry's names, category and icon"

for size in 32 128; do
    icon=$share/icons/hicolor/${size}x${size}/apps/$kAppId.png
    e2e_expect_eq "$(file -b "$icon" 2>&1 | cut -d, -f1-3)" "PNG image data, $size x $size, 8-bit/color RGBA" \
        "the ${size}x${size} icon is an RGBA PNG of that size"
done

metainfo=$share/metainfo/$kAppId.metainfo.xml
e2e_expect_eq "$(appstream_accepts "$metainfo")" yes "appstreamcli finds no error in the metainfo"
e2e_expect_eq "$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$metainfo")" \
    "$kAppId.desktop" "the metainfo launches the desktop entry"

# Start the program as a desktop would: the entry's Exec line, without its
# field codes, looked up in a PATH that leads into the scratch root first.
exec_line=$(sed -n 's/^Exec=//p' "$entry" 2>/dev/null | head -n1) || e2e_fail "there is no desktop entry $entry"
read -ra command <<<"${exec_line//%[fFuUdDnNickvm]/}"
((${#command[@]} > 0)) || e2e_fail "the desktop entry has no Exec line"
export PATH="$root/usr/bin:$PATH"
e2e_expect_eq "$(command -v "${command[0]}")" "$root/usr/bin/tintomat" \
    "Exec=$exec_line finds the unpacked program"

e2e_start_xvfb 1920x1080x24
export TINTOMAT_BIN=${command[0]}
e2e_start_app "${command[@]:1}"
echo "ok - the window of the unpacked program is mapped"
e2e_expect_eq "$(e2e_window_class)" "$(sed -n 's/^StartupWMClass=//p' "$entry")" \
    "the installed entry's StartupWMClass is the window's class"
e2e_expect_eq "$(e2e_close_request)" 0 "a close request ends it with exit code 0"

# The Wayland screen captures are modules that the program loads from the
# package's folder only when they are chosen; forced, each loads there.
for capture in portal wlroots; do
    : >"$E2E_TMP/app.log"
    TINTOMAT_SCREEN_CAPTURE=$capture e2e_start_app "${command[@]:1}"
    e2e_expect_eq "$(grep -o "the $capture screen capture is loaded from $root/usr/lib/.*" "$E2E_TMP/app.log" |
        sed "s|$root/usr/lib/\(.*/\)\?tintomat/||")" \
        "the $capture screen capture is loaded from tintomat-capture-$capture.so" \
        "forced, the $capture capture loads from the package's folder"
    e2e_expect_eq "$(e2e_close_request)" 0 "with the $capture capture a close request ends it with exit code 0"
done
