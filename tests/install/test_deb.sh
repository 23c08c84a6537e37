#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# Builds the Debian package of the build folder with cpack and checks it: its control fields
# (dependencies, a wrapped description), every file in its place under /usr with Debian's modes
# and owner, stripped binaries, compressed manual pages and changelog, a DEP-5 copyright file,
# the packaged program and tool working from an unpacked tree, and lintian's verdict where
# lintian is installed (no error, no warning; the hardening tags only in a Release build,
# which takes dpkg-buildflags' flags). Skipped where cpack's Debian tools are missing.
#
# Usage: test_deb.sh CPACK BUILD_DIR BUILD_TYPE SAMPLE_SOURCE VERSION APP_ID
set -uo pipefail
cpack=$1 build=$2 build_type=$3 sample=$4 version=$5 app_id=$6

for tool in dpkg-deb dpkg-shlibdeps file; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool not installed: package not built (apt-get install dpkg-dev file)"
        exit 0
    fi
done

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
umask 077 # the package's modes must not depend on the builder's umask

(cd "$build" && "$cpack" -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "FAIL: cpack -G DEB" >&2; exit 1; }
arch=$(dpkg --print-architecture)
deb=$work/out/vantorel_${version}_${arch}.deb
[ -f "$deb" ] || { ls "$work/out" >&2; echo "FAIL: no $deb" >&2; exit 1; }

# --- Control fields -----------------------------------------------------------------------------
info=$(dpkg-deb --info "$deb")
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vantorel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version), expected $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Homepage)" ] || fail "no Homepage"
[ "$(field Section)" = education ] || fail "Section: $(field Section)"
depends=$(field Depends)
for package in qt6-qpa-plugins libqt6widgets6 libqt6gui6 libqt6core6 zlib1g libc6; do
    grep -Eq "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
wide=$(awk 'length($0) > 80' <<<"$(field Description)")
[ -z "$wide" ] || fail "description lines wider than 80 columns:"$'\n'"$wide"
[ "$(field Description | wc -l)" -gt 4 ] || fail "no long description: $info"

# --- Files, modes and owner ---------------------------------------------------------------------
expected=(
    ./usr/bin/vantorel
    ./usr/bin/vtdb
    ./usr/share/vantorel/VTWorldData.cdb
    ./usr/share/vantorel/VTWorldMaps.cdb
    ./usr/share/vantorel/VTWorldFlags.cdb
    "./usr/share/applications/$app_id.desktop"
    "./usr/share/metainfo/$app_id.metainfo.xml"
    "./usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    ./usr/share/man/man1/vantorel.1.gz
    ./usr/share/man/man1/vtdb.1.gz
    ./usr/share/doc/vantorel/copyright
    ./usr/share/doc/vantorel/changelog.gz
    ./usr/share/doc/vantorel/SOURCES.md
    ./usr/share/doc/vantorel/README.md
    ./usr/share/doc/vantorel/source-format.md
)
for licence in "$sample"/../LICENSES/*; do
    expected+=("./usr/share/doc/vantorel/LICENSES/${licence##*/}")
done
for size in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done
dpkg-deb --contents "$deb" >"$work/contents"
awk '$1 !~ /^d/ { print $6 }' "$work/contents" | LC_ALL=C sort >"$work/files"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort | diff -u - "$work/files" >&2 ||
    fail "the packaged files differ (- expected, + packaged)"
wrong=$(awk '$2 != "root/root" ||
             ($1 ~ /^d/ && $1 != "drwxr-xr-x") ||
             ($1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x") ||
             ($1 ~ /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--")' "$work/contents")
[ -z "$wrong" ] || fail "entries with other modes or owners than Debian's:"$'\n'"$wrong"

# --- What is inside -----------------------------------------------------------------------------
tree=$work/tree
dpkg-deb -x "$deb" "$tree"
for binary in vantorel vtdb; do
    file -b "$tree/usr/bin/$binary" | grep -q ', stripped' || fail "$binary is not stripped"
    readelf -SW "$tree/usr/bin/$binary" | grep -q ' \.comment ' && fail "$binary keeps .comment"
done
for gz in usr/share/man/man1/vantorel.1.gz usr/share/man/man1/vtdb.1.gz usr/share/doc/vantorel/changelog.gz; do
    # gzip -9n: no name and no time stamp in the header (flags byte 3, time bytes 4-7).
    read -r flags t1 t2 t3 t4 < <(od -An -tu1 -j3 -N5 "$tree/$gz")
    [ "$flags $t1 $t2 $t3 $t4" = "0 0 0 0 0" ] || fail "$gz carries a name or time stamp"
    gzip -t "$tree/$gz" || fail "$gz is not gzip"
done
zcat "$tree/usr/share/doc/vantorel/changelog.gz" | head -n 1 | grep -q "^vantorel ($version) " ||
    fail "the changelog's first entry is not version $version"
head -n 1 "$tree/usr/share/doc/vantorel/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not in the DEP-5 format"
[ "$(QT_QPA_PLATFORM=offscreen "$tree/usr/bin/vantorel" --version)" = "vantorel $version" ] ||
    fail "the packaged vantorel --version"
"$tree/usr/bin/vtdb" verify "$tree"/usr/share/vantorel/VTWorld*.cdb >/dev/null ||
    fail "the packaged vtdb verify on the packaged database"

# --- lintian --------------------------------------------------------------------------------------
if command -v lintian >/dev/null; then
    lintian --pedantic --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
    # Outside a Release build the binaries lack the hardening flags, which lintian names.
    allowed='^$'
    [ "$build_type" = Release ] || allowed=' hardening-'
    problems=$(grep -E '^[EW]: ' "$work/lintian" | grep -Ev -- "$allowed")
    [ -z "$problems" ] || fail "lintian:"$'\n'"$problems"
    cat "$work/lintian"
else
    echo "lintian not installed: package not checked by it"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "package $(basename "$deb"): control fields, files and contents checked"
