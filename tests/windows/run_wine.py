# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run_wine.py numerel|pictavo|broken WINTEST.exe PROGRAM.exe SHOTS_DIR [--dark] [--dpi DPI]
run_wine.py numerel-directions|pictavo-directions WINTEST.exe PROGRAM.exe SHOTS_DIR MIRRORED.exe

Runs the Win32 test driver against a built program under Wine, in a private Xvfb and a
fresh Wine prefix whose screen is at DPI (96 unless given), and checks the driver's
screenshot against the shared case table, whose pixels scale with the DPI. Numerel runs
under a Russian user locale, so its results must show ','. With --dark the user has a dark
scheme of system colours: Numerel's described colours, and every colour drawn against them,
must hold all the same. The driver also moves the program's window to a monitor of the other
DPI of the two (144 from 96, 96 from 144) as the system does, and that screenshot is checked
too, its fonts by how tall they are drawn.

With -directions, the driver brings the window to the table's state for every direction in
the C locale, in right-to-left user locales, and in a process that lays its windows out right
to left by default (MIRRORED.exe); each screenshot must be the C locale's, pixel for pixel."""

import argparse
import os
import sys

from support import locales, pixels, screen
from support.runner import report
from support.wine import DARK_COLOURS, Wine, windows_path

# The user locale each program's run gets: Numerel's results then show the locale's ','.
LOCALES = {"numerel": "ru_RU.UTF-8"}
RIGHT_TO_LEFT = ["he_IL.UTF-8", "ar_EG.UTF-8", "fa_IR.UTF-8"]


def directions(program, wintest, executable, shots, mirrored):
    """The window in every direction against the C locale's; returns the failures."""
    wine = Wine()
    runs = [("C.UTF-8", executable, ())] + [(locale, executable, ()) for locale in RIGHT_TO_LEFT] + \
        [("C.UTF-8", mirrored, (program,)), ("he_IL.UTF-8", mirrored, (program,))]
    failures, expected = [], None
    try:
        made = locales.make(os.path.join(wine.prefix, "locales"), *RIGHT_TO_LEFT)["LOCPATH"]
        for index, (locale, path, argument) in enumerate(runs):
            what = "%s in %s" % ("a right-to-left process" if argument else os.path.basename(path), locale)
            name = "%s-wine-%s%s" % (program, locale.split(".")[0], "-mirrored" if argument else "")
            bmp, png = os.path.join(shots, name + ".bmp"), os.path.join(shots, name + ".png")
            result = wine.run(wintest, "window", program, windows_path(path), windows_path(bmp), *argument,
                              env=dict(LC_ALL=locale, LANG=locale, LOCPATH=made))
            print(what + ":\n" + result.stdout)
            windows_locale = locale.split(".")[0].replace("_", "-")
            if locale != "C.UTF-8" and "the user's locale is %s\n" % windows_locale not in result.stdout:
                failures.append(what + ": the run was not under that user locale")
            if result.returncode != 0:
                failures.append(what + ": the driver failed")
            if not os.path.exists(bmp):
                failures.append(what + ": no screenshot")
                continue
            pixels.to_png(bmp, png)
            os.remove(bmp)
            shown = screen.pixels(png)
            if index == 0:
                expected = shown
            if expected is None or index == 0:
                continue
            differ = [p for p, colour in expected.items() if shown.get(p) != colour]
            if differ:
                xs, ys = [x for x, _ in differ], [y for _, y in differ]
                failures.append("%s: %d pixels differ from the C locale's, within x %d..%d, y %d..%d (%s)"
                                % (what, len(differ), min(xs), max(xs), min(ys), max(ys), png))
    finally:
        wine.close()
    return failures


def contrast_failures(shown, dpi):
    """Each result's ink and the text in each box against what it is drawn on; the results'
    borders in the table's line colour, as every back end draws them."""
    table = screen.cases("numerel")
    contrast = table["contrast"]
    failures = []
    # A text box's frame is two pixels deep, a result's border one.
    boxes = [(name, screen.scaled(box, dpi), 2) for name, box in contrast["result_boxes"].items()]
    boxes += [(name, screen.scaled(box, dpi), 3) for name, box in contrast["text_boxes"].items()]
    for name, box, inset in boxes:
        under, ink, ratio = screen.ink_contrast(shown, box, inset)
        if ratio < contrast["at_least"]:
            failures.append("%s: the ink %s on %s has a contrast of %.2f:1" % (name, ink, under, ratio))
    for name, box in contrast["result_boxes"].items():
        x, y, w, h = screen.scaled(box, dpi)
        for edge in ((x, y + h // 2), (x + w - 1, y + h // 2), (x + w // 2, y), (x + w // 2, y + h - 1)):
            if list(shown[edge]) != table["screenshot"]["line"]["colour"]:
                failures.append("%s: the border at %s is %s" % (name, edge, shown[edge]))
    return failures


def png(bmp):
    """The driver's BMP screenshot as a PNG beside it, or None when it took none."""
    if not os.path.exists(bmp):
        return None
    path = bmp[:-len(".bmp")] + ".png"
    pixels.to_png(bmp, path)
    os.remove(bmp)
    return path


def text_height(mode, shown, dpi):
    """How tall the text is that shows the window's fonts at `dpi`: Numerel's title, Pictavo's
    focused button's caption; None when it is not there."""
    expected = screen.cases(mode)["screenshot"]
    if mode == "numerel":
        rows = screen.colour_rows(shown, screen.scaled(expected["title"]["box"], dpi),
                                  tuple(expected["title"]["colour"]))
        return rows[1] - rows[0] + 1 if rows else None
    found = screen.focused_caption(shown, screen.scaled(expected["focused_button"]["box"], dpi))
    return found[1][3] - found[1][1] + 1 if found else None


def shot_failures(mode, shown, dpi, what):
    """What a screenshot at `dpi` must show by the case table."""
    table = screen.cases(mode)
    failures = screen.screenshot_failures(mode, shown, dpi)
    if mode == "numerel":
        # The longest result, the last of the table, painted whole in Label3.
        failures += screen.caption_failures(shown, screen.scaled(table["result_box"], dpi),
                                            tuple(table["screenshot"]["background"]["colour"]),
                                            "the longest result", spans=True)
        failures += contrast_failures(shown, dpi)
    else:
        focused = table["screenshot"]["focused_button"]
        failures += screen.focused_caption_failures(shown, screen.scaled(focused["box"], dpi), focused["caption"])
    return [what + ": " + failure for failure in failures]


def main():
    parser = argparse.ArgumentParser()
    programs = screen.case_programs()
    parser.add_argument("mode", choices=[*programs, "broken", *(p + "-directions" for p in programs)])
    parser.add_argument("wintest")
    parser.add_argument("program")
    parser.add_argument("shots")
    parser.add_argument("mirrored", nargs="?")
    parser.add_argument("--dark", action="store_true")
    parser.add_argument("--dpi", type=int, default=96)
    args = parser.parse_args()
    mode, dpi = args.mode, args.dpi
    os.makedirs(args.shots, exist_ok=True)
    if mode.endswith("-directions"):
        return report(directions(mode.split("-")[0], args.wintest, args.program, args.shots, args.mirrored))
    moved_dpi = 144 if dpi == 96 else 96
    name = "%s-wine%s%s" % (mode, "-dark" if args.dark else "", "" if dpi == 96 else "-%ddpi" % dpi)
    bmp = os.path.join(args.shots, name + ".bmp")
    moved_bmp = os.path.join(args.shots, "%s-moved-to-%ddpi.bmp" % (name, moved_dpi))
    wine = Wine(LOCALES.get(mode, "C.UTF-8"), DARK_COLOURS if args.dark else None, dpi=dpi, size=(1600, 1200))
    try:
        moved_args = [] if mode == "broken" else [windows_path(moved_bmp), str(moved_dpi)]
        result = wine.run(args.wintest, mode, windows_path(args.program), windows_path(bmp), *moved_args)
    finally:
        wine.close()
    print(result.stdout)
    failures = []
    if "the screen is at %d dpi" % dpi not in result.stdout:
        failures.append("the prefix's screen is not at %d dpi" % dpi)
    if mode in LOCALES and "decimal separator is ," not in result.stdout:
        failures.append("the run was not under a user locale with ','")
    shot, moved = png(bmp), png(moved_bmp)
    if mode != "broken":
        if not shot or not moved:
            failures.append("no screenshot")
        else:
            shown, shown_moved = screen.pixels(shot), screen.pixels(moved)
            failures += shot_failures(mode, shown, dpi, "at %d dpi" % dpi)
            failures += shot_failures(mode, shown_moved, moved_dpi, "moved to %d dpi" % moved_dpi)
            # The fonts were made again for the new DPI, not kept or stretched.
            before, after = text_height(mode, shown, dpi), text_height(mode, shown_moved, moved_dpi)
            print("     text %s px tall at %d dpi, %s px moved to %d dpi" % (before, dpi, after, moved_dpi))
            if not before or not after or abs(after / before * dpi / moved_dpi - 1) > 0.15:
                failures.append("the text is %s px tall at %d dpi and %s px at %d dpi, not in their ratio"
                                % (before, dpi, after, moved_dpi))
            if mode == "numerel" and args.dark:
                # The buttons take the system's colours: a dark face when the scheme is in force.
                exit_box = screen.scaled(screen.cases(mode)["contrast"]["exit_box"], dpi)
                face = screen.ink_contrast(shown, exit_box, 3)[0]
                if screen.luminance(face) >= 0.2:
                    failures.append("the dark scheme is not in force: the buttons' face is %s" % (face,))
    if result.returncode != 0 or "FAIL" in result.stdout:
        failures.append("the driver failed: it ended with %d" % result.returncode)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
