#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# The command lines of both programs: help and version that cannot be written fail with a
# message; help fits 80 columns; vtdb help COMMAND; a usage error creates nothing; vtdb build
# and extract report a failed write (no space left, permission denied) once, in the system's
# words, and leave no output behind (an earlier build's files stay as they were). The full-disk
# cases run on a small tmpfs in a private mount namespace and are skipped where unshare cannot
# make one.
#
# Usage: test_cli.sh VANTOREL VTDB SOURCE_DIR
set -uo pipefail
vantorel=$(realpath "$1") vtdb=$(realpath "$2") source=$(realpath "$3")
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-cli.XXXXXX")
cleanup() {
    chmod -R u+rwx "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
export HOME=$work/home XDG_DATA_HOME=$work/home/data XDG_RUNTIME_DIR=$work/home/run

# --- Help and version: written, or a message and status 1 -------------------------------------
helps=(
    "$vantorel --help"
    "$vantorel --version"
    "$vtdb --help"
    "$vtdb help"
    "$vtdb --version"
)
for command in build info verify extract search; do
    helps+=("$vtdb help $command" "$vtdb $command --help")
done
for line in "${helps[@]}"; do
    $line >"$work/out" 2>"$work/err"
    status=$?
    [ "$status" -eq 0 ] && [ -s "$work/out" ] && [ ! -s "$work/err" ] ||
        fail "$line: status $status, error output: $(cat "$work/err")"
    wide=$(awk 'length($0) > 80' "$work/out")
    [ -z "$wide" ] || fail "$line: lines wider than 80 columns:"$'\n'"$wide"
    $line >/dev/full 2>"$work/err"
    status=$?
    program=${line%% *}
    expected="${program##*/}: cannot write the output: No space left on device"
    [ "$status" -eq 1 ] && [ "$(cat "$work/err")" = "$expected" ] ||
        fail "$line >/dev/full: status $status, error output: $(cat "$work/err") (expected: $expected)"
done
for command in build info verify extract search; do
    [ "$("$vtdb" help $command)" = "$("$vtdb" $command --help)" ] ||
        fail "vtdb help $command differs from vtdb $command --help"
done

# --- Usage errors: status 2, one message, nothing created -------------------------------------
mkdir -p "$work/usage/src" "$HOME"
cp -r "$source"/. "$work/usage/src/"
bad=$'\xff' # a name that is not UTF-8
usage_cases=(
    "$vtdb help frobnicate"
    "$vtdb help build info"
    "$vtdb build -o out"
    "$vtdb build -o $bad"
    "$vtdb build src src -o $bad"
    "$vtdb build src -o out/deep --name a/b"
    "$vtdb build src -o $bad --name a/b"
    "$vtdb build src -o out -o other"
    "$vtdb info -o $bad src"
    "$vtdb extract -o out"
    "$vtdb extract -o $bad"
    "$vtdb frobnicate -o out"
    "$vantorel --frobnicate"
    "$vantorel stray"
)
listing() { (cd "$work" && find . ! -name out ! -name err | LC_ALL=C sort); }
for line in "${usage_cases[@]}"; do
    before=$(listing)
    (cd "$work/usage" && $line >"$work/out" 2>"$work/err")
    status=$?
    [ "$status" -eq 2 ] || fail "$line: status $status, expected 2"
    [ -s "$work/err" ] || fail "$line: no message"
    after=$(listing)
    [ "$after" = "$before" ] || fail "$line created: $(diff <(echo "$before") <(echo "$after") | grep -a '^>')"
done

# --- Failed writes: the system's reason once, status 1, nothing left ---------------------------
db=$work/db
"$vtdb" build "$source" -o "$db" >/dev/null || fail "vtdb build of the example"
files=("$db"/VT*.cdb)

# expect_failure REASON DIR COMMAND...: runs COMMAND, which must fail with one message that ends
# in REASON, and leave DIR as it was before.
expect_failure() {
    local reason=$1 dir=$2
    shift 2
    local before after status
    before=$(cd "$dir" 2>/dev/null && find . -printf '%p %s %m\n' | LC_ALL=C sort)
    "$@" >"$work/out" 2>"$work/err"
    status=$?
    after=$(cd "$dir" 2>/dev/null && find . -printf '%p %s %m\n' | LC_ALL=C sort)
    [ "$status" -eq 1 ] || fail "$*: status $status, expected 1"
    [ "$(wc -l <"$work/err")" -eq 1 ] && grep -q "^vtdb: .*: $reason\$" "$work/err" ||
        fail "$*: expected one message ending in '$reason', got: $(cat "$work/err")"
    [ "$before" = "$after" ] || fail "$*: left behind:"$'\n'"$(diff <(echo "$before") <(echo "$after"))"
}

# Permission denied: a folder the user may not write to (root may write anywhere, so as nobody).
denied=$work/denied
mkdir -p "$denied/sub"
cp "$db"/VT*.cdb "$denied/sub/"
chmod -R a+rX "$work"
chmod 555 "$denied" "$denied/sub"
run_as=()
[ "$(id -u)" -eq 0 ] && run_as=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
if "${run_as[@]}" test -w "$denied"; then
    echo "the test user may write to a read-only folder: permission cases skipped"
else
    expect_failure "Permission denied" "$denied" "${run_as[@]}" "$vtdb" build "$source" -o "$denied"
    expect_failure "Permission denied" "$denied" "${run_as[@]}" "$vtdb" build "$source" -o "$denied/sub"
    expect_failure "Permission denied" "$denied" "${run_as[@]}" "$vtdb" build "$source" -o "$denied/new/deep"
    expect_failure "Permission denied" "$denied" "${run_as[@]}" "$vtdb" extract "${files[@]}" -o "$denied/new"
fi
chmod 755 "$denied" "$denied/sub"

# No space left on device: a tmpfs with room for one build but not for two, and not for an
# extract.
unshare_as=()
if [ "$(id -u)" -eq 0 ]; then
    unshare_as=(unshare --mount --propagation private)
else
    unshare_as=(unshare --mount --map-root-user --propagation private)
fi
full=$work/full
mkdir -p "$full"
if ! "${unshare_as[@]}" true 2>/dev/null; then
    echo "unshare cannot make a mount namespace here: full-disk cases skipped"
else
    cat >"$work/full.sh" <<'SCRIPT'
set -u
vtdb=$1 source=$2 full=$3 work=$4 db=$5
mount -t tmpfs -o size=200k,mode=755 tmpfs "$full" || exit 99
. "$work/check.sh"
"$vtdb" build "$source" -o "$full/kept" >/dev/null || fail "the first build on the tmpfs"
expect_failure "No space left on device" "$full" "$vtdb" build "$source" -o "$full/kept"
expect_failure "No space left on device" "$full" "$vtdb" build "$source" -o "$full/new/deep"
expect_failure "No space left on device" "$full" "$vtdb" extract "$db"/VT*.cdb -o "$full/extract"
echo "$failures" >"$work/full.failures"
SCRIPT
    { declare -f fail expect_failure; echo "failures=0"; } >"$work/check.sh"
    "${unshare_as[@]}" bash "$work/full.sh" "$vtdb" "$source" "$full" "$work" "$db"
    status=$?
    if [ "$status" -eq 99 ]; then
        echo "no tmpfs in the mount namespace: full-disk cases skipped"
    else
        failures=$((failures + $(cat "$work/full.failures" 2>/dev/null || echo 1)))
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "command lines, help, usage errors and failed writes: all checks passed"
