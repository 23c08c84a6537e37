#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""Prints bench/readers' table from the files it left in OUT."""
import glob
import os
import platform
import statistics
import sys

out, cpus, load_start, load_end = sys.argv[1:5]

programs = []  # (label, version) in the order measured
with open(os.path.join(out, "programs.txt")) as f:
    for line in f:
        label, _, version = line.strip().partition(" ")
        programs.append((label, version))


def runs(label):
    """[{field: [values]}] for every timed run of label that measured a start-up."""
    found = []
    for path in sorted(glob.glob(os.path.join(out, f"run-{label}-*.txt"))):
        fields = {}
        with open(path) as f:
            for line in f:
                parts = line.split()
                if len(parts) >= 2:
                    fields[parts[0]] = parts[1:]
        if "startup" in fields and "idle_pss_kb" in fields:
            found.append(fields)
    return found


def memory_total_gb():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemTotal:"):
                return int(line.split()[1]) / 1024 / 1024
    return float("nan")


rows = {}
for label, _ in programs:
    data = runs(label)
    if not data:
        continue
    rows[label] = {
        "n": len(data),
        "mapped": statistics.median(float(d["startup"][0]) for d in data),
        "painted": [float(d["startup"][1]) for d in data],
        "pss": statistics.median(float(d["idle_pss_kb"][0]) for d in data) / 1024,
        # Only as root (page frame numbers).
        "unique": (statistics.median(float(d["idle_unique_kb"][0]) for d in data) / 1024
                   if all("idle_unique_kb" in d for d in data) else float("nan")),
        "procs": statistics.median(int(d["idle_procs"][0]) for d in data),
    }

print(f"machine: {cpus} cores (nproc), {memory_total_gb():.0f} GB, {platform.machine()}; "
      f"load average at the start: {load_start}, at the end: {load_end}")
print("versions: " + ", ".join(f"{label} {version}" for label, version in programs))
print()
print("mapped: exec to the first window mapped; painted: to the last change of the pixels before")
print("they stayed still for 1 s; idle memory, once painted: the resident pages of the process")
print("tree, each counted once (Pss: the tree's proportional set size); ratios: the program's")
print("median / vantorel's (memory: of the resident pages)")
print()
print("| program | n | mapped, median | painted, median | painted, min–max | idle memory, median | "
      "Pss, median | processes | ratio painted | ratio memory |")
print("|---|---|---|---|---|---|---|---|---|---|")
base = rows.get("vantorel")
for label, _ in programs:
    row = rows.get(label)
    if not row:
        print(f"| {label} | 0 | no start-up measured | | | | | | | |")
        continue
    painted = statistics.median(row["painted"])
    ratio_painted = painted / statistics.median(base["painted"]) if base else float("nan")
    ratio_memory = row["unique"] / base["unique"] if base else float("nan")
    print(f"| {label} | {row['n']} | {row['mapped']:.0f} ms | {painted:.0f} ms | "
          f"{min(row['painted']):.0f}–{max(row['painted']):.0f} | {row['unique']:.1f} MB | "
          f"{row['pss']:.1f} MB | {row['procs']:g} | {ratio_painted:.1f} | {ratio_memory:.1f} |")
