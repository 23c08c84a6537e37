#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
# Usage: test_a11y.sh PROGRAM_FOLDER
# Reads the real program's screens through AT-SPI (read_screens.py) on a private X server and
# D-Bus session bus, with a copy of the program beside the folder's databases (so that no
# bookmark file of the folder is touched). Exits 77 (skipped) when Xvfb, dbus-run-session,
# at-spi2-core or python3-pyatspi is missing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
folder=$(cd "$1" && pwd)
python=/usr/bin/python3
for tool in Xvfb dbus-run-session; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "skipped: at-spi2-core is not installed"; exit 77; }
"$python" -c 'import pyatspi' 2>/dev/null || { echo "skipped: python3-pyatspi is not installed"; exit 77; }

work=$(mktemp -d)
xvfb=
cleanup() {
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
cp "$folder/vantorel" "$work/"
for db in "$folder"/VT*.cdb; do ln -s "$db" "$work/"; done

# A free display number, written by the server once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
export QT_QPA_PLATFORM=xcb # the accessibility bridge is the X11 platform's
unset XDG_RUNTIME_DIR
export XDG_DATA_HOME="$work/data"
status=0
dbus-run-session -- "$python" "$here/read_screens.py" "$work/vantorel" "$here/screens.txt" \
    "$work/tree.txt" || status=$?
[ $status -eq 0 ] || cat "$work/tree.txt"
exit $status
