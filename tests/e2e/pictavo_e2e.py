# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictavo in a real X server: pictures hidden at start, shown and hidden by real clicks."""

import sys

from desktop import Reader, centre, check, main, wait_for


IMAGE1 = (120 // 15, 120 // 15, 3975 // 15, 4095 // 15)
IMAGE2 = (4440 // 15, 120 // 15, 3735 // 15, 4095 // 15)
SHOW_BOTH = centre(3600, 4560, 1335, 735)
HIDE_1 = centre(1080, 5760, 2055, 735)
EXIT = centre(360, 7080, 1935, 855)


def picture_shown(pixels, box, background):
    """Whether a box is covered by a picture: its corners and centre differ from the window."""
    x, y, w, h = box
    points = [(x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1), (x + w // 2, y + h // 2)]
    return all(pixels[p] != background for p in points) and pixels[(x - 1, y)] == background


def box_empty(pixels, box, background):
    x, y, w, h = box
    return all(pixels[(px, py)] == background for px in range(x, x + w, 7) for py in range(y, y + h, 7))


def scenario(desktop, executable):
    desktop.start(executable)
    check(desktop.size == (554, 551), "window is %dx%d, not 554x551" % desktop.size)
    reader = Reader("Pictavo")
    picture1 = reader.named("image", "Рисунок 1")
    picture2 = reader.named("image", "Рисунок 2")

    pixels = desktop.pixels(desktop.screenshot("pictavo-start"))
    background = pixels[(2, 2)]
    check(box_empty(pixels, IMAGE1, background) and box_empty(pixels, IMAGE2, background),
          "a picture shows at start")

    desktop.click(*SHOW_BOTH)
    wait_for("both pictures", lambda: Reader.showing(picture1) and Reader.showing(picture2))
    pixels = wait_for("both pictures painted", lambda: (lambda p: p if picture_shown(p, IMAGE1, background)
                      and picture_shown(p, IMAGE2, background) else None)(desktop.pixels(desktop.screenshot("pictavo"))))
    # Stretched into the box: the sky of picture 2 reaches its top corners, the meadow its bottom.
    x, y, w, h = IMAGE2
    top, bottom = pixels[(x + w // 2, y + 2)], pixels[(x + w // 2, y + h - 3)]
    check(top[2] > top[0] + 40, "picture 2's top is not sky: %s" % (top,))
    check(bottom[1] > bottom[2], "picture 2's bottom is not meadow: %s" % (bottom,))

    desktop.click(*HIDE_1)
    wait_for("picture 1 hidden", lambda: not Reader.showing(picture1))
    pixels = wait_for("picture 1 gone from the screen", lambda: (lambda p: p if box_empty(p, IMAGE1, background)
                      else None)(desktop.pixels(desktop.screenshot("pictavo-hidden1"))))
    check(picture_shown(pixels, IMAGE2, background), "picture 2 went away too")

    desktop.key("Escape")
    desktop.click(*centre(3600, 5760, 1335, 735))  # "Убрать оба": Esc left the program running
    wait_for("both hidden", lambda: not Reader.showing(picture2))
    check(desktop.program.poll() is None, "Esc ended the program")

    desktop.click(*EXIT)
    status = desktop.ended()
    check(status == 0, "exit status %d" % status)

    desktop.ends_when_closed(executable)


if __name__ == "__main__":
    sys.exit(main(scenario))
