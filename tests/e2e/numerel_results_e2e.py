# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Numerel's results as they are painted: each whole, on one line, inside the label's border.

The check reads the pixels of a real screenshot, not what the program says of itself: the
ink of the result lies on one band of rows, clear of the border on every side, and a result
too wide for the described size is drawn smaller so that it still spans the label."""

import os
import subprocess
import sys

from support.desktop import Reader, check, main, wait_for
from support import screen

PEACH = (255, 224, 192)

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


def check_painted(pixels, box, what, long):
    failures = screen.caption_failures(pixels, box, PEACH, what, spans=long)
    x, y, w, h = box
    check(pixels[(x, y + h // 2)] != PEACH and pixels[(x + w - 1, y + h // 2)] != PEACH, what + ": no border")
    check(not failures, "; ".join(failures))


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
            result = reader.spoken("Результат")
            label3 = Reader.box(result, desktop)
        desktop.retype(reader.spoken("1 число"), left)
        desktop.retype(reader.spoken("2 число"), right)
        desktop.click_on(reader.spoken(button))
        what = "%s %s %s %s" % (locale, left, button, right)
        wait_for(what + " = " + shown, lambda: result.get_name() == shown)
        # The screen reader gets the whole result whatever size it is drawn at.
        name = "numerel-result-%d" % number
        pixels = wait_for(what + " painted", lambda: (lambda p: p if screen.ink(p, label3, PEACH)[0] else None)(
            desktop.pixels(desktop.screenshot(name))))
        check_painted(pixels, label3, what + " = " + shown, long)
        crops.append(os.path.join(desktop.shots, name + ".png"))
    desktop.close_window()
    check(desktop.ended() == 0, "did not end when closed")

    # One picture of the long results as painted, for the documentation.
    x, y, w, h = label3
    subprocess.run(["convert", *[c for path in crops[1:7] for c in
                                 ["(", path, "-crop", "%dx%d+%d+%d" % (w + 8, h + 8, x - 4, y - 4), "+repage", ")"]],
                    "-background", "white", "-splice", "0x4", "-append",
                    os.path.join(desktop.shots, "numerel-long-results.png")], check=True)


if __name__ == "__main__":
    sys.exit(main(scenario))
