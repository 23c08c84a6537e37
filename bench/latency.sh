#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
#
# Interaction latency inside the program: bench/latency.sh BIN_DIR OUT_DIR RUNS
# Runs the program RUNS times on a copy of the sample database with the automation script
# bench/latency.script and the probe hook (VANTOREL_PROBE), and appends "case milliseconds"
# lines to OUT_DIR/latency.txt.
set -euo pipefail
bin=$1 out=$2 runs=$3
here=$(cd "$(dirname "$0")" && pwd)
app=$out/app
mkdir -p "$app"
cp "$bin/vantorel" "$bin"/VT*Data.cdb "$bin"/VT*Maps.cdb "$app/"
db=$(ls "$app"/VT*Data.cdb | head -1)
# The home screen's bookmark list: rows of 14 pixels from y 0 of the list; row 2 is the first
# bookmark. The list's place is read from the screen dump.
sed -e "s/BOOKMARK_X/${BOOKMARK_X:-60}/" -e "s/BOOKMARK_Y/${BOOKMARK_Y:-170}/" \
  "$here/latency.script" >"$out/latency.script"
: >"$out/latency.txt"
for ((r = 1; r <= runs; r++)); do
  rm -f "$app"/bookmark.dat*
  "$bin/vt_bench" --vt_bookmark="$db,186,1,$app"
  probe=$out/probe-$r.txt
  rm -f "$probe"
  VANTOREL_SCRIPT=$out/latency.script VANTOREL_PROBE=$probe timeout 60 "$app/vantorel" \
    2>>"$out/latency-stderr.txt" || true
  # The named gestures: "case milliseconds", or "case nopaint" when nothing was painted before
  # the next gesture began.
  python3 - "$probe" >>"$out/latency.txt" <<'PY'
import re, sys
for line in open(sys.argv[1]):
    m = re.match(r"latency_ms=(-?[0-9.]+) paints=(\d+) front=(\d+) label=(\S+)", line)
    if m and m.group(4) != "-":
        print(m.group(4), m.group(1) if int(m.group(2)) > 0 else "nopaint")
PY
done
