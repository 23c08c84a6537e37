#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# Installs the build into a temporary prefix and checks what a user gets: every file in its
# place and nothing else (the licences and the sample's sources among them), the installed data
# tool passing on the installed sample, the desktop entry, metainfo and manual pages accepted by
# their validators (where installed), the installed program, started by a user who may not
# write to its folder, showing the sample's countries and keeping its bookmarks in that user's
# data folder, never in the prefix, and the uninstall leaving only the user's files.
#
# Usage: test_install.sh CMAKE BUILD_DIR SAMPLE_SOURCE BINDIR DATADIR MANDIR
set -euo pipefail
cmake=$1 build=$2 sample=$3 bindir=$4 datadir=$5 mandir=$6
app_id=org.vantorel.vantorel
bookmark_command=32797 # the home screen's Bookmark tool button

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# As a package manager or `sudo` installs: folders open to every user (an install under a
# umask of 077 leaves folders that only the installing user may enter).
umask 022
work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-install.XXXXXX")
prefix=$work/prefix
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work" # the unprivileged user below must reach the prefix

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" ||
    { cat "$work/install.log" >&2; exit 1; }
cp "$build/install_manifest.txt" "$work/manifest.txt"

# --- Every file in its place, and nothing else ------------------------------------------------
expected=(
    "$bindir/vantorel"
    "$bindir/vtdb"
    "$datadir/vantorel/VTWorldData.cdb"
    "$datadir/vantorel/VTWorldMaps.cdb"
    "$datadir/vantorel/VTWorldFlags.cdb"
    "$datadir/applications/$app_id.desktop"
    "$datadir/metainfo/$app_id.metainfo.xml"
    "$datadir/icons/hicolor/scalable/apps/$app_id.svg"
    "$mandir/man1/vantorel.1"
    "$mandir/man1/vtdb.1"
    "$datadir/doc/vantorel/LICENSE"
    "$datadir/doc/vantorel/SOURCES.md"
    "$datadir/doc/vantorel/README.md"
    "$datadir/doc/vantorel/source-format.md"
)
for licence in "$sample"/../LICENSES/*; do
    expected+=("$datadir/doc/vantorel/LICENSES/${licence##*/}")
done
sizes=(16 32 48 64 128 256)
for size in "${sizes[@]}"; do
    expected+=("$datadir/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
installed_files() { (cd "$prefix" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort); }
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$work/expected.txt"
installed_files >"$work/installed.txt"
diff -u "$work/expected.txt" "$work/installed.txt" >&2 || fail "the installed files differ (- expected, + installed)"

for f in "$bindir/vantorel" "$bindir/vtdb"; do
    [ -x "$prefix/$f" ] || fail "$f is not executable"
done

# Each PNG holds the size its folder names (width and height: big-endian at bytes 16 and 20).
for size in "${sizes[@]}"; do
    png=$prefix/$datadir/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -f "$png" ] || continue
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "$w $h" = "$size $size" ] || fail "${size}x${size} icon is $w x $h"
done

# --- The installed tool on the installed sample ---------------------------------------------
"$prefix/$bindir/vtdb" verify "$prefix/$datadir/vantorel/VTWorldData.cdb" \
    "$prefix/$datadir/vantorel/VTWorldMaps.cdb" "$prefix/$datadir/vantorel/VTWorldFlags.cdb" >&2 ||
    fail "vtdb verify on the installed sample"

# One version everywhere: both programs and the metainfo's newest release.
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' \
    "$prefix/$datadir/metainfo/$app_id.metainfo.xml" | head -n 1)
[ -n "$release" ] || fail "the metainfo names no release"
[ "$("$prefix/$bindir/vtdb" --version)" = "vtdb $release" ] || fail "vtdb --version is not $release"
[ "$(QT_QPA_PLATFORM=offscreen "$prefix/$bindir/vantorel" --version)" = "vantorel $release" ] ||
    fail "vantorel --version is not $release"

# --- Desktop files, checked by their own validators where they are installed ------------------
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$prefix/$datadir/applications/$app_id.desktop" >&2 ||
        fail "desktop-file-validate"
else
    echo "desktop-file-validate not installed: desktop entry not validated"
fi
# Docks tie the window to its entry and icon by the window's class, which X11 takes from the
# application name the program sets ("vantorel", checked with xprop WM_CLASS).
grep -qx 'StartupWMClass=vantorel' "$prefix/$datadir/applications/$app_id.desktop" ||
    fail "the desktop entry's StartupWMClass is not the window's class \"vantorel\""
# The screenshots' addresses are not fetched (no network in a test).
metainfo=$prefix/$datadir/metainfo/$app_id.metainfo.xml
if command -v appstreamcli >/dev/null; then
    out=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
    grep -q '^[EWIP]:' <<<"$out" && fail "appstreamcli validate --pedantic: $out"
else
    echo "appstreamcli not installed: metainfo not validated"
fi
if command -v appstream-util >/dev/null; then
    appstream-util validate --nonet "$metainfo" >&2 || fail "appstream-util validate"
else
    echo "appstream-util not installed: metainfo not validated by it"
fi
grep -qx "  <id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -qx "  <launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "the metainfo does not launch $app_id.desktop"
grep -qx "Icon=$app_id" "$prefix/$datadir/applications/$app_id.desktop" ||
    fail "the desktop entry's icon is not $app_id"
for page in vantorel vtdb; do
    if command -v man >/dev/null; then
        warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/$mandir/man1/$page.1" 2>&1 >/dev/null) ||
            fail "man -l $page.1"
        [ -z "$warnings" ] || fail "$page.1: man warnings: $warnings"
    else
        echo "man not installed: manual pages not checked"
    fi
    if command -v mandoc >/dev/null; then
        lint=$(mandoc -Tlint "$prefix/$mandir/man1/$page.1" 2>&1) || true
        [ -z "$lint" ] || fail "$page.1: mandoc -Tlint: $lint"
    else
        echo "mandoc not installed: manual pages not linted"
    fi
done

# --- The installed program, run by a user who may not write to its folder -------------------
home=$work/home
userdata=$home/data/vantorel
mkdir -p "$userdata" "$home/run" "$home/script"
chmod 700 "$home/run"
run_as=()
if [ "$(id -u)" -eq 0 ]; then
    # root may write anywhere: run as nobody instead.
    chown -R 65534:65534 "$home"
    run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
    chmod a-w "$prefix/$bindir"
fi
if "${run_as[@]}" test -w "$prefix/$bindir"; then
    fail "the test user may write to the program folder; the rest proves nothing"
fi

# One country-page bookmark in the user's data folder: 64-byte label, int32 country 0,
# int32 record offset -1 (a country page), int32 length 0, all little-endian.
label="Installed mark"
{
    printf '%s' "$label"
    head -c $((64 - ${#label})) /dev/zero
    printf '\000\000\000\000\377\377\377\377\000\000\000\000'
} >"$userdata/bookmark.dat"
[ "$(id -u)" -eq 0 ] && chown 65534:65534 "$userdata/bookmark.dat"

# Show the home screen, open the bookmark list (it has the focus, on its title row), step down
# to "---Clear All---" and confirm: the program rewrites the bookmark file where it keeps it.
cat >"$home/script/script.txt" <<SCRIPT
wait 300
dump home.txt
command $bookmark_command
wait 100
dump marks.txt
answer ok
key Down
wait 200
dump cleared.txt
quit
SCRIPT
[ "$(id -u)" -eq 0 ] && chown -R 65534:65534 "$home/script"

status=0
(cd "$home" && timeout 60 "${run_as[@]}" env -i PATH="$PATH" HOME="$home" LANG=C.UTF-8 \
    XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" QT_QPA_PLATFORM=offscreen \
    VANTOREL_SCRIPT="$home/script/script.txt" "$prefix/$bindir/vantorel") \
    >"$work/program.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || { cat "$work/program.log" >&2; fail "the installed program exited with $status"; }

dump() { cat "$home/script/$1" 2>/dev/null || true; }
countries=$(grep -v '^#' "$sample/countries.txt" | grep -c .)
first=$(grep -v '^#' "$sample/countries.txt" | grep -m1 . | cut -f2)
home_dump=$(dump home.txt)
case $home_dump in
    "screen 102 "*) ;;
    *) fail "the program did not come up on the home screen:"$'\n'"$home_dump" ;;
esac
grep -q " rows=$countries selected=-1 top=0" <<<"$home_dump" ||
    fail "the country list does not hold the sample's $countries countries:"$'\n'"$home_dump"
grep -qF "    0 \"$first\"" <<<"$home_dump" || fail "the first country is not \"$first\""
grep -qF "\"$label\"" <<<"$(dump marks.txt)" ||
    fail "the bookmark list does not show the user's bookmark:"$'\n'"$(dump marks.txt)"

[ -f "$userdata/bookmark.dat" ] && [ ! -s "$userdata/bookmark.dat" ] ||
    fail "the bookmark file in the user's data folder was not emptied by Clear All:"$'\n'"$(dump cleared.txt)"
installed_files | diff -u "$work/installed.txt" - >&2 || fail "the program wrote into the prefix"

# --- Uninstall: what the manifest lists and the folders that leaves empty; user data stays ------
chmod -R u+w "$prefix"
printf 'own database' >"$prefix/$datadir/vantorel/VTAtlasData.cdb" # as after an install to ~/.local
"$cmake" -D MANIFEST="$work/manifest.txt" -D BINDIR="$bindir" -D DATADIR="$datadir" -D MANDIR="$mandir" \
    -P "$(cd "$(dirname "$0")/../.." && pwd)/cmake/uninstall.cmake" >"$work/uninstall.log" 2>&1 ||
    { cat "$work/uninstall.log" >&2; fail "uninstall"; }
left=$(cd "$prefix" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
kept=$(printf '%s\n' "$bindir" "$datadir" "$datadir/applications" "$datadir/doc" "$datadir/icons" \
    "$datadir/metainfo" "$datadir/vantorel" "$datadir/vantorel/VTAtlasData.cdb" "$mandir" \
    "$mandir/man1" | LC_ALL=C sort | tr '\n' ' ')
[ "$left" = "$kept" ] || fail "after uninstall the prefix holds: $left; expected: $kept"

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "installed layout, tool, desktop files and the installed program: all checks passed"
