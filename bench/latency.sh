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
sed -e "s/BOOKMARK_X/${BOOKMARK_X:-60}/" -e "s/BOOKMARK_Y/${BOOKMARK_Y:-0}/" \
  "$here/latency.script" >"$out/latency.script"
: >"$out/latency.txt"
for ((r = 1; r <= runs; r++)); do
  rm -f "$app"/bookmark.dat*
  "$bin/vt_bench" --vt_bookmark="$db,186,1,$app"
  probe=$out/probe-$r.txt
  rm -f "$probe"
  VANTOREL_SCRIPT=$out/latency.script VANTOREL_PROBE=$probe timeout 60 "$app/vantorel" \
    2>>"$out/latency-stderr.txt" || true
  # Name the probe lines: each expected case takes the next line whose screen matches.
  python3 - "$probe" >>"$out/latency.txt" <<'PY'
import re, sys
expected = [("find_type", 102), ("country_open", 129), ("tree_expand", 129),
            ("data_screen", 129), ("country_step", 129), ("bookmark_open", 129)]
lines = [l for l in open(sys.argv[1]) if l.startswith("latency_ms=")]
i = 0
for line in lines:
    if i == len(expected):
        break
    m = re.match(r"latency_ms=([0-9.]+) paints=(\d+) front=(\d+)", line)
    if m and int(m.group(3)) == expected[i][1]:
        print(expected[i][0], m.group(1))
        i += 1
PY
done
