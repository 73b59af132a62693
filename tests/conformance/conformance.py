# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a window layer really shows, held to the core's plan of the window.

Every back end's producer writes one "shown" document in the same form:

    {"backend": "qt", "program": "numerel", "scale": 2,
     "client": {"width": 1180, "height": 828},
     "controls": [{"name": "Command1", "rect": {"left": 32, "top": 304, "width": 130, "height": 66},
                   "face": {"family": "Liberation Sans", "pixels": 26, "weight": 400, "italic": false},
                   "textLimit": null},
                  {"name": "Line1", "from": {"x": 32, "y": 432}, "to": {"x": 1216, "y": 432}}, ...],
     "unobservable": {"Line1": "drawn on the window itself"},
     "firstFocus": "Command1",
     "tabWalk": ["Command2", ...],        # where the focus is after each Tab, once round
     "shiftTabWalk": ["Command7", ...],   # the same with Shift+Tab
     "cancel": "Command5",                # the button Esc clicked, or null, where it can be seen
     "esc": "ended",                      # what Esc did: "ended" the program or "nothing"
     "announcements": [{"after": "Command1", "text": "Результат: 5"}]}

All pixels are device pixels. A text limit is null when a 40,000-character text was taken
whole, else the count that was taken. compare() turns every disagreement into one
Difference; the expectations table (expectations.json) gives each program's commands and
what they announce, and the differences each back end is known to have today.
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
EXPECTATIONS = os.path.join(HERE, "expectations.json")
# The kinds whose face is drawn: a caption or a text.
TEXT_KINDS = ("button", "label", "textBox")
# A face's size may be fractional in the plan; what is shown is the same size within this.
SIZE_TOLERANCE = 0.01


class Difference:
    def __init__(self, control, field, planned, shown):
        self.control, self.field, self.planned, self.shown = control, field, planned, shown

    def key(self):
        return "%s.%s" % (self.control, self.field)

    def __str__(self):
        return "%s: %s is %s in the plan, %s as shown" % (self.control, self.field, _text(self.planned),
                                                         _text(self.shown))


def _text(value):
    return json.dumps(value, ensure_ascii=False)


def expectations(program):
    with open(EXPECTATIONS, encoding="utf-8") as f:
        return json.load(f)[program]


def expected_walks(plan):
    """Where Tab and Shift+Tab put the focus, press by press, from the first focus once round."""
    order = plan["focusOrder"]
    if not order or plan["firstFocus"] not in order:
        return [], []
    start = order.index(plan["firstFocus"])
    count = len(order)
    forward = [order[(start + k) % count] for k in range(1, count + 1)]
    backward = [order[(start - k) % count] for k in range(1, count + 1)]
    return forward, backward


def _compare_face(name, planned, shown, differences):
    for field in ("family", "weight", "italic"):
        if planned[field] != shown.get(field):
            differences.append(Difference(name, "face." + field, planned[field], shown.get(field)))
    pixels = shown.get("pixels")
    if pixels is None or abs(planned["pixels"] - pixels) > SIZE_TOLERANCE:
        differences.append(Difference(name, "face.pixels", planned["pixels"], pixels))
    # Points are compared where the toolkit keeps them (it may only keep pixels).
    if "points" in shown and abs(planned["points"] - shown["points"]) > SIZE_TOLERANCE:
        differences.append(Difference(name, "face.points", planned["points"], shown["points"]))


def _compare_place(control, seen, differences):
    name = control["name"]
    if control["kind"] == "line":
        # A line is its two ends: the box a toolkit paints it in may be larger.
        for end in ("from", "to"):
            if control[end] != seen.get(end):
                differences.append(Difference(name, end, control[end], seen.get(end)))
        return
    planned, rect = control["rect"], seen.get("rect") or {}
    # A growing label takes its caption's size, which only the toolkit measures: its corner
    # is planned, its size is not (the plan tool measures nothing).
    fields = ("left", "top") if control["fit"] == "grow" else ("left", "top", "width", "height")
    if any(planned[f] != rect.get(f) for f in fields):
        differences.append(Difference(name, "rect", {f: planned[f] for f in fields},
                                      {f: rect.get(f) for f in fields}))


def compare(plan, shown, table):
    """Every difference between the plan and what was shown, with the table's commands."""
    differences = []
    window = plan["name"]
    client = shown.get("client")
    planned_client = {"width": plan["width"], "height": plan["height"]}
    if client != planned_client:
        differences.append(Difference(window, "client", planned_client, client))
    controls = {c["name"]: c for c in shown.get("controls", [])}
    unobservable = shown.get("unobservable", {})
    for control in plan["controls"]:
        name = control["name"]
        if name in unobservable:
            continue
        seen = controls.get(name)
        if seen is None:
            differences.append(Difference(name, "shown", True, False))
            continue
        _compare_place(control, seen, differences)
        if control["kind"] in TEXT_KINDS:
            _compare_face(name, control["face"], seen.get("face", {}), differences)
        if control["kind"] == "textBox" and control["textLimit"] != seen.get("textLimit", "unread"):
            differences.append(Difference(name, "textLimit", control["textLimit"], seen.get("textLimit")))
    if plan["firstFocus"] != shown.get("firstFocus"):
        differences.append(Difference(window, "firstFocus", plan["firstFocus"], shown.get("firstFocus")))
    forward, backward = expected_walks(plan)
    if forward != shown.get("tabWalk"):
        differences.append(Difference(window, "tabWalk", forward, shown.get("tabWalk")))
    if backward != shown.get("shiftTabWalk"):
        differences.append(Difference(window, "shiftTabWalk", backward, shown.get("shiftTabWalk")))
    # Esc clicks the cancel button, where the toolkit lets its click be seen, and does what
    # that button does: the table says what that is.
    if "cancel" in shown and plan["cancelButton"] != shown["cancel"]:
        differences.append(Difference(window, "cancel", plan["cancelButton"], shown["cancel"]))
    if table["esc"] != shown.get("esc"):
        differences.append(Difference(window, "esc", table["esc"], shown.get("esc")))
    announced = {a["after"]: a["text"] for a in shown.get("announcements", [])}
    for command in table["commands"]:
        press = command["press"]
        if announced.get(press) != command["announced"]:
            differences.append(Difference(press, "announced", command["announced"], announced.get(press)))
    return differences


def known(table, backend, scale):
    """The differences the table lists for this back end at this scale, by control.field."""
    listed = table.get("knownDifferences", {}).get(backend, {})
    return {**listed.get("every scale", {}), **listed.get("scale %d" % scale, {})}


def verdict(plan, shown, table):
    """Prints each difference, the known ones apart; returns the count of unexpected ones and
    of known ones that no longer happen (so that the list is emptied as layers catch up)."""
    backend, scale = shown["backend"], shown["scale"]
    listed = known(table, backend, scale)
    found = compare(plan, shown, table)
    what = "%s on %s at scale %d" % (shown["program"], backend, scale)
    unexpected = [d for d in found if d.key() not in listed]
    for d in found:
        if d.key() in listed:
            print("known: %s (%s)" % (d, listed[d.key()]))
    for d in unexpected:
        print("FAIL: %s: %s" % (what, d))
    gone = sorted(set(listed) - {d.key() for d in found})
    for key in gone:
        print("FAIL: %s: %s is listed as a known difference but is not one any more" % (what, key))
    if not unexpected and not gone:
        print("ok: %s: as planned, %d known differences" % (what, len(listed)))
    return len(unexpected) + len(gone)


def main(argv):
    """conformance.py PLAN.json SHOWN.json: prints the differences; status 1 when any is unexpected."""
    with open(argv[1], encoding="utf-8") as f:
        plan = json.load(f)
    with open(argv[2], encoding="utf-8") as f:
        shown = json.load(f)
    return 1 if verdict(plan, shown, expectations(shown["program"])) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
