#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""Reads the running program's screens as a screen reader does, through AT-SPI.

Usage: read_screens.py PROGRAM SCRIPT LOG
Starts PROGRAM (its automation hook runs SCRIPT, which holds each screen for a few seconds),
finds it on the accessibility bus and checks, screen by screen: the home screen's list rows and
the selected one, the caption and menu bar buttons; a message box's text and button; the
country screen's tree items; a data screen's text. Each screen's tree goes to LOG.
Exit status 0 when every check passed, 1 otherwise.
"""

import os
import subprocess
import sys
import time

import pyatspi

LIST_LIMIT = 40  # rows of a long list written to the log


def node_line(acc, depth):
    try:
        role = acc.getRoleName()
        name = acc.name or ""
        desc = acc.description or ""
        states = acc.getState()
    except Exception as error:  # an object that went away while it was read
        return "  " * depth + f"<gone: {error}>"
    marks = [word for word, state in (("selected", pyatspi.STATE_SELECTED),
                                      ("focused", pyatspi.STATE_FOCUSED),
                                      ("showing", pyatspi.STATE_SHOWING)) if states.contains(state)]
    text = ""
    try:
        iface = acc.queryText()
        text = iface.getText(0, min(iface.characterCount, 120))
    except NotImplementedError:
        pass
    line = f"{role} name={name!r}"
    if desc:
        line += f" description={desc!r}"
    if text:
        line += f" text={text!r}"
    if marks:
        line += " [" + ",".join(marks) + "]"
    return "  " * depth + line


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def walk(acc, depth=0, out=None, shown_only=False):
    """The objects under `acc` as (depth, object), long lists cut at LIST_LIMIT children; with
    `shown_only`, what is on the screen only."""
    out = [] if out is None else out
    if shown_only and not showing(acc):
        return out
    out.append((depth, acc))
    try:
        count = acc.childCount
    except Exception:
        return out
    for i in range(min(count, LIST_LIMIT)):
        try:
            child = acc.getChildAtIndex(i)
        except Exception:
            continue
        if child is not None:
            walk(child, depth + 1, out, shown_only)
    return out


def find_app(process):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == process.pid:
                return app
        except Exception:
            continue
    return None


def role(acc):
    try:
        return acc.getRoleName()
    except Exception:
        return ""


def children(acc):
    try:
        return [acc.getChildAtIndex(i) for i in range(acc.childCount)]
    except Exception:
        return []


def windows(app):
    """The program's desktop windows (frames); the display they draw is inside."""
    return [child for child in children(app) if role(child) == "frame"]


def wait_for(app, what, check, log, timeout=15.0):
    """Polls the tree until check(objects) gives a list of failures that is empty."""
    end = time.time() + timeout
    failures = ["not seen"]
    while time.time() < end:
        # Read afresh: a client's cache may hold a window's children from before they existed.
        try:
            app.clear_cache()
        except Exception:
            pass
        objects = [acc for window in windows(app) for _, acc in walk(window)]
        failures = check(objects)
        if not failures:
            log.write(f"== {what}\n")
            write_tree(app, log)
            print(f"ok: {what}")
            return True
        time.sleep(0.3)
    print(f"FAILED: {what}: {'; '.join(failures)}")
    log.write(f"== {what} (FAILED: {'; '.join(failures)})\n")
    write_tree(app, log)
    return False


def write_tree(app, log):
    for window in windows(app):
        for depth, acc in walk(window, shown_only=True):
            log.write(node_line(acc, depth) + "\n")


def named(objects, role_name, name):
    return [acc for acc in objects if role(acc) == role_name and acc.name == name]


def check_home(objects):
    failures = []
    lists = [acc for acc in objects if role(acc) == "list"
             and any(child.name == "Germany" for child in children(acc))]
    if not lists:
        return ["no list with a row named Germany"]
    rows = children(lists[0])
    if len(rows) < 200 or any(role(row) != "list item" for row in rows[:5]):
        failures.append(f"the country list has {len(rows)} rows, first roles "
                        f"{[role(row) for row in rows[:5]]}")
    selected = [row.name for row in rows if row.getState().contains(pyatspi.STATE_SELECTED)]
    if selected != ["Germany"]:
        failures.append(f"selected rows {selected}")
    # The caption bar: the screen's title, with the "ok" button in it.
    if not [acc for acc in objects if acc.name == "Vantorel"
            and [child for child in children(acc) if child.name == "ok"]]:
        failures.append("no caption Vantorel with its ok button")
    for button in ("Tool", "Bookmark", "History", "Help", "ok"):
        if not [acc for acc in objects if role(acc) in ("push button", "toggle button")
                and acc.name == button]:
            failures.append(f"no button {button!r}")
    return failures


def check_box(objects):
    boxes = named(objects, "alert", "Bookmarks")
    if not boxes:
        return ["no alert named Bookmarks"]
    failures = []
    if boxes[0].description != "No entries.":
        failures.append(f"description {boxes[0].description!r}")
    parts = children(boxes[0])
    if not [p for p in parts if p.name == "No entries."]:
        failures.append("no part reading 'No entries.'")
    if not [p for p in parts if role(p) == "push button" and p.name == "OK"]:
        failures.append("no OK button")
    return failures


def check_tree(objects):
    items = [acc.name for acc in objects if role(acc) in ("tree item", "table cell", "list item")]
    wanted = ["Geography", "People", "Government", "Economy"]
    missing = [name for name in wanted if name not in items]
    if missing:
        return [f"tree items missing: {missing}"]
    if not [acc for acc in objects if role(acc) in ("tree", "tree table")]:
        return ["no tree"]
    # The header's country name, which the screen paints itself.
    if not [acc for acc in objects if acc.name == "Germany"]:
        return ["no text naming Germany"]
    return []


def check_data(objects):
    for acc in objects:
        try:
            iface = acc.queryText()
        except NotImplementedError:
            continue
        text = iface.getText(0, iface.characterCount)
        if "Geography:Location" in text and "Central Europe" in text:
            return []
    return ["no text with the data screen Geography:Location of Germany"]


def main():
    program, script, log_path = sys.argv[1:4]
    # Under a sanitizer build, leaks are another test's business: Qt's accessibility bridge
    # keeps its caches to the end of the process.
    asan = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
    env = dict(os.environ, VANTOREL_SCRIPT=script, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", ASAN_OPTIONS=asan)
    process = subprocess.Popen([program], env=env)
    ok = False
    try:
        app = None
        end = time.time() + 15
        while app is None and time.time() < end:
            time.sleep(0.3)
            app = find_app(process)
        if app is None:
            print("FAILED: the program never showed on the accessibility bus")
            return 1
        with open(log_path, "w", encoding="utf-8") as log:
            ok = all([
                wait_for(app, "home screen: country list", check_home, log),
                wait_for(app, "message box", check_box, log),
                wait_for(app, "country screen: category tree", check_tree, log),
                wait_for(app, "data screen: text", check_data, log),
            ])
    finally:
        try:
            process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            process.kill()
    if process.returncode != 0:
        print(f"FAILED: the program ended with {process.returncode}")
        ok = False
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
