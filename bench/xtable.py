#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""Prints bench/xrun's tables from the files it left in OUT."""
import glob
import os
import platform
import statistics
import sys

out, cpus, load_start, load_end = sys.argv[1:5]


def read(pattern):
    """{name: [values of field 1 and 2 per run]} over the files matching pattern."""
    found = {}
    for path in sorted(glob.glob(os.path.join(out, pattern))):
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) < 2:
                    continue
                found.setdefault(parts[0], []).append(parts[1:])
    return found


def spread(values):
    return f"{min(values):.1f}–{max(values):.1f}"


app, floor = read("gestures-app-*.txt"), read("gestures-floor-*.txt")
floor_click = [float(v[0]) for v in floor.get("floor_click", []) if v[0] != "nochange"]
floor_median = statistics.median(floor_click) if floor_click else float("nan")
print(f"machine: {cpus} cores, {platform.machine()}; load average at the start: {load_start}, "
      f"at the end: {load_end}")
print()
print("first: input sent to the first change of the window's pixels; settled: to the last change")
print("before they stayed still for 300 ms; ratio: first-change median / the floor click's")
print()
print("| gesture | n | first, median | first, min–max | settled, median | settled, min–max | ratio |")
print("|---|---|---|---|---|---|---|")
order = ["find_type", "country_open", "country_tap", "tree_expand", "data_screen", "step_right",
         "step_left", "map_open", "bookmark_open", "search_open", "search_p", "search_o",
         "search_r", "search_t", "search_l", "search_a", "search_n", "search_g"]
not_gestures = {"startup", "peak_rss_kb", "idle_pss_kb", "idle_rss_kb", "idle_procs",
                "idle_unique_kb"}
for name in order + sorted(set(app) - set(order) - not_gestures):
    rows = app.get(name)
    if not rows:
        continue
    changed = [v for v in rows if v[0] != "nochange"]
    if not changed:
        print(f"| {name} | {len(rows)} | no change | | | | |")
        continue
    first = [float(v[0]) for v in changed]
    last = [float(v[1]) for v in changed]
    missed = f" ({len(rows) - len(changed)} without change)" if len(changed) < len(rows) else ""
    print(f"| {name} | {len(changed)}{missed} | {statistics.median(first):.1f} ms | {spread(first)} | "
          f"{statistics.median(last):.1f} ms | {spread(last)} | {statistics.median(first) / floor_median:.2f} |")
if floor_click:
    last = [float(v[1]) for v in floor["floor_click"] if v[0] != "nochange"]
    print(f"| floor: bare Qt list click | {len(floor_click)} | {floor_median:.1f} ms | {spread(floor_click)} | "
          f"{statistics.median(last):.1f} ms | {spread(last)} | 1.00 |")

print()
sa, sf = read("startup-app-*.txt"), read("startup-floor-*.txt")
if sa.get("startup") and sf.get("startup"):
    print("start-up under X: exec to the window mapped, and to its pixels' last change before they")
    print("stayed still (painted); peak: the process's maximum resident size")
    print()
    print("| program | n | mapped, median | painted, median | painted, min–max | peak memory | ratio painted | ratio memory |")
    print("|---|---|---|---|---|---|---|---|")
    rows = {}
    for label, data in (("vantorel", sa), ("floor_qt at scale 2", sf)):
        mapped = [float(v[0]) for v in data["startup"]]
        painted = [float(v[1]) for v in data["startup"]]
        peak = statistics.median(float(v[0]) for v in data["peak_rss_kb"])
        rows[label] = (mapped, painted, peak)
    fp, fm = statistics.median(rows["floor_qt at scale 2"][1]), rows["floor_qt at scale 2"][2]
    for label, (mapped, painted, peak) in rows.items():
        print(f"| {label} | {len(painted)} | {statistics.median(mapped):.1f} ms | {statistics.median(painted):.1f} ms | "
              f"{spread(painted)} | {peak / 1024:.1f} MB | {statistics.median(painted) / fp:.2f} | {peak / fm:.2f} |")
