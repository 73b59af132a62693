# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Numerel's results as they are painted: each whole, on one line, inside the label's border.

The check reads the pixels of a real screenshot, not what the program says of itself: the
ink of the result lies on one band of rows, clear of the border on every side, and a result
too wide for the described size is drawn smaller so that it still spans the label."""

import os
import subprocess
import sys

from desktop import Reader, centre, check, main, wait_for

PEACH = (255, 224, 192)
TEXT1 = centre(960, 1560, 975, 585)
TEXT2 = centre(2640, 1560, 1095, 585)
BUTTONS = {
    "Сложить!": centre(240, 2280, 975, 495),
    "Разделить": centre(2400, 2280, 1095, 495),
    "Вычесть!": centre(1320, 2280, 975, 495),
}
LABEL3 = (5640 // 15, 1560 // 15, 3015 // 15, 615 // 15)

# Locale, Text1, Text2, button, the result, whether it is too wide for the described size.
CASES = [
    ("C.UTF-8", "12", "5", "Вычесть!", "7", False),
    ("C.UTF-8", "5", "12", "Разделить", "0.416666666666667", True),
    ("C.UTF-8", "1", "3", "Разделить", "0.333333333333333", True),
    ("C.UTF-8", "2", "3", "Разделить", "0.666666666666667", True),
    ("C.UTF-8", "1234567890123456", "0", "Сложить!", "1.23456789012346E+15", True),
    ("C.UTF-8", "1", "30000", "Разделить", "3.33333333333333E-05", True),
    ("C.UTF-8", "-1.7976931348623157e308", "0", "Сложить!", "-1.79769313486232E+308", True),
    ("ru_RU.UTF-8", "5", "12", "Разделить", "0,416666666666667", True),
    ("ru_RU.UTF-8", "2", "3", "Разделить", "0,666666666666667", True),
]


def ink_of(pixels, box):
    """The bounding box of what is not background inside the label's border, and its rows."""
    x, y, w, h = box
    points = [(px, py) for px in range(x + 1, x + w - 1) for py in range(y + 1, y + h - 1)
              if pixels[(px, py)] != PEACH]
    if not points:
        return None, set()
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys)), set(ys)


def check_painted(pixels, box, what, long):
    x, y, w, h = box
    check(pixels[(x, y + h // 2)] != PEACH and pixels[(x + w - 1, y + h // 2)] != PEACH, what + ": no border")
    ink, rows = ink_of(pixels, box)
    check(ink is not None, what + ": nothing painted")
    left, top, right, bottom = ink
    where = "%s: ink %d..%d x %d..%d in %s" % (what, left, right, top, bottom, box)
    # Clear of the border: at least one background pixel between it and the ink.
    check(left >= x + 2 and right <= x + w - 3 and top >= y + 2 and bottom <= y + h - 3, where + " touches the border")
    check(all(r in rows for r in range(top, bottom + 1)), where + " is on more than one line")
    if long:
        # Drawn as large as fits, so the whole text spans most of the label.
        check(right - left + 1 >= 0.85 * (w - 2), where + " does not span the label")
    return ink


def scenario(desktop, executable):
    locale = None
    crops = []
    for number, (case_locale, left, right, button, shown, long) in enumerate(CASES):
        if case_locale != locale:
            if locale:
                desktop.close_window()
                check(desktop.ended() == 0, "did not end when closed")
            locale = case_locale
            desktop.start(executable, locale)
            reader = Reader("Numerel")
            result = reader.described("Результат")
        desktop.click(*TEXT1)
        desktop.key("ctrl+a")
        desktop.type(left)
        desktop.click(*TEXT2)
        desktop.key("ctrl+a")
        desktop.type(right)
        desktop.click(*BUTTONS[button])
        what = "%s %s %s %s" % (locale, left, button, right)
        wait_for(what + " = " + shown, lambda: result.get_name() == shown)
        # The screen reader gets the whole result whatever size it is drawn at.
        name = "numerel-result-%d" % number
        pixels = wait_for(what + " painted", lambda: (lambda p: p if ink_of(p, LABEL3)[0] else None)(
            desktop.pixels(desktop.screenshot(name))))
        check_painted(pixels, LABEL3, what + " = " + shown, long)
        crops.append(os.path.join(desktop.shots, name + ".png"))
    desktop.close_window()
    check(desktop.ended() == 0, "did not end when closed")

    # One picture of the long results as painted, for the documentation.
    x, y, w, h = LABEL3
    subprocess.run(["convert", *[c for path in crops[1:7] for c in
                                 ["(", path, "-crop", "%dx%d+%d+%d" % (w + 8, h + 8, x - 4, y - 4), "+repage", ")"]],
                    "-background", "white", "-splice", "0x4", "-append",
                    os.path.join(desktop.shots, "numerel-long-results.png")], check=True)


if __name__ == "__main__":
    sys.exit(main(scenario))
