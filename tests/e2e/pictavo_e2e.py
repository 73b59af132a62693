# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictavo in a real X server, through the shared case table: pictures hidden at start, the
tab cycle, shown and hidden by real clicks, Esc doing nothing, "Выход"."""

import sys

from support.desktop import Reader, check, main, wait_for, walk_tab_cycle
from support import screen

CASES = screen.cases("pictavo")


def box_empty(pixels, box, background):
    x, y, w, h = box
    return all(pixels[(px, py)] == background for px in range(x, x + w, 7) for py in range(y, y + h, 7))


def picture_shown(pixels, box, background):
    """Whether a box is covered by a picture: its corners and centre differ from the window."""
    x, y, w, h = box
    points = [(x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1), (x + w // 2, y + h // 2)]
    return all(pixels[p] != background for p in points) and pixels[(x - 1, y)] == background


def scenario(desktop, executable):
    desktop.start(executable)
    check(desktop.size == tuple(CASES["client"]), "window is %dx%d, not %dx%d" % (*desktop.size, *CASES["client"]))
    reader = Reader("Pictavo")
    pictures = [reader.spoken(name) for name in CASES["hidden_at_start"]]
    # Hidden pictures have no extents to ask for: where they show is the table's.
    boxes = [tuple(b) for b in CASES["screenshot"]["pictures"]["boxes"]]

    pixels = desktop.pixels(desktop.screenshot("pictavo-start"))
    background = pixels[(2, 2)]
    check(all(box_empty(pixels, b, background) for b in boxes), "a picture shows at start")

    walk_tab_cycle(desktop, reader, CASES)

    for step in CASES["visibility"]:
        desktop.click_on(reader.spoken(step["press"]))
        expected = [step["shown"][name] for name in CASES["hidden_at_start"]]
        wait_for(step["press"] + ": " + str(expected), lambda: [Reader.showing(p) for p in pictures] == expected)
        # What the screen shows agrees.
        wait_for(step["press"] + " painted", lambda: (lambda p: all(
            picture_shown(p, b, background) if shown else box_empty(p, b, background)
            for b, shown in zip(boxes, expected)))(desktop.pixels(desktop.screenshot("pictavo-step"))))
    pixels = desktop.pixels(desktop.screenshot("pictavo"))
    failures = screen.screenshot_failures("pictavo", pixels)
    check(not failures, "; ".join(failures))
    # Stretched into the box: the sky of picture 2 reaches its top, the meadow its bottom.
    x, y, w, h = boxes[1]
    top, bottom = pixels[(x + w // 2, y + 2)], pixels[(x + w // 2, y + h - 3)]
    check(top[2] > top[0] + 40, "picture 2's top is not sky: %s" % (top,))
    check(bottom[1] > bottom[2], "picture 2's bottom is not meadow: %s" % (bottom,))

    desktop.key("Escape")
    desktop.click_on(reader.spoken("Убрать оба"))  # Esc left the program running
    wait_for("both hidden", lambda: not any(Reader.showing(p) for p in pictures))
    check(desktop.program.poll() is None, "Esc ended the program")

    desktop.click_on(reader.spoken(CASES["exit"]))
    status = desktop.ended()
    check(status == 0, "exit status %d" % status)

    desktop.ends_when_closed(executable)


if __name__ == "__main__":
    sys.exit(main(scenario))
