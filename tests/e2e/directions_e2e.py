# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""directions_e2e.py PROGRAM SHOTS DESKTOP_ENTRY: the window looks the same in every locale.

In a right-to-left locale (Hebrew, Arabic, Persian), and with Qt's -reverse, Qt turns the
application right to left; the window and its captions still run left to right, as laid out.
Each program is brought to the shared table's state for every direction with real input (text
in its boxes, results that a right-to-left paragraph would turn round: "-7" as "7-", as it
turns "Сложить!" into "!Сложить"), and its screenshot is compared with the C locale's, pixel
for pixel. The locales are made for the run, in a folder of its own."""

import os
import sys

from support.desktop import Failure, Reader, check, main, wait_for
from support import locales
from support import screen

RIGHT_TO_LEFT = ["he_IL.UTF-8", "ar_EG.UTF-8", "fa_IR.UTF-8"]


def bring_to_state(desktop, program):
    """The shared table's steps for every direction, with real keys and clicks."""
    reader = Reader(program.capitalize(), desktop.program.pid)
    for row in screen.cases(program)["every_direction"]:
        for box, text in row.get("type", {}).items():
            desktop.retype(reader.spoken(box), text)
        desktop.click_on(reader.spoken(row["press"]))
        for label, shows in row.get("shows", {}).items():
            wait_for("%s: %s" % (row["press"], shows), lambda: reader.spoken(label).get_name() == shows)
        for picture, shown in row.get("shown", {}).items():
            wait_for("%s: %s %s" % (row["press"], picture, "shown" if shown else "hidden"),
                     lambda: Reader.showing(reader.spoken(picture)) == shown)


def settled(desktop, name):
    """The window's pixels once two screenshots in a row agree."""
    shots = []

    def same_twice():
        shots[:] = shots[-1:] + [desktop.pixels(desktop.screenshot(name))]
        return len(shots) == 2 and shots[0] == shots[1]

    wait_for("the window to settle", same_twice)
    return shots[-1]


def differences(shown, expected):
    points = [p for p, colour in expected.items() if shown.get(p) != colour]
    if not points:
        return None
    xs, ys = [x for x, _ in points], [y for _, y in points]
    return "%d pixels differ, within x %d..%d, y %d..%d" % (len(points), min(xs), max(xs), min(ys), max(ys))


def scenario(desktop, executable):
    program = os.path.basename(executable)
    made = os.path.join(desktop.runtime, "locales")
    locales.make(made, *RIGHT_TO_LEFT)

    desktop.start(executable, "C.UTF-8")
    bring_to_state(desktop, program)
    expected = settled(desktop, program + "-direction-C")
    desktop.close_window()
    check(desktop.ended() == 0, "the C locale's run did not end when closed")

    runs = [(locale, ()) for locale in RIGHT_TO_LEFT] + [("C.UTF-8", ("-reverse",))]
    for locale, args in runs:
        what = " ".join((locale,) + args)
        desktop.start(executable, locale, args=args, env={"LOCPATH": made})
        bring_to_state(desktop, program)
        name = "%s-direction-%s" % (program, "reverse" if args else locale.split(".")[0])
        try:
            wait_for(what + ": the same pixels as in the C locale",
                     lambda: desktop.pixels(desktop.screenshot(name)) == expected)
        except Failure:
            raise Failure("%s: %s (%s)" % (what, differences(desktop.pixels(desktop.screenshot(name)), expected),
                                           os.path.join(desktop.shots, name + ".png")))
        desktop.close_window()
        check(desktop.ended() == 0, what + ": did not end when closed")
    # Started for the checks of main(): the window the desktop entry names.
    desktop.start(executable)


if __name__ == "__main__":
    sys.exit(main(scenario))
