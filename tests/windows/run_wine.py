# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run_wine.py numerel|pictavo|broken WINTEST.exe PROGRAM.exe SHOTS_DIR [--dark]

Runs the Win32 test driver against a built program under Wine, in a private Xvfb and a
fresh Wine prefix, and checks the driver's screenshot against the shared case table.
Numerel runs under a Russian user locale, so its results must show ','. With --dark the user
has a dark scheme of system colours: Numerel's described colours, and every colour drawn
against them, must hold all the same."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import screen  # noqa: E402
from wine import DARK_COLOURS, Wine, windows_path  # noqa: E402

# The user locale each program's run gets: Numerel's results then show the locale's ','.
LOCALES = {"numerel": "ru_RU.UTF-8"}


def contrast_failures(shown):
    """Each result's ink and the text in each box against what it is drawn on; the results'
    borders in the table's line colour, as every back end draws them."""
    table = screen.cases("numerel")
    contrast = table["contrast"]
    failures = []
    # A text box's frame is two pixels deep, a result's border one.
    boxes = [(name, box, 2) for name, box in contrast["result_boxes"].items()]
    boxes += [(name, box, 3) for name, box in contrast["text_boxes"].items()]
    for name, box, inset in boxes:
        under, ink, ratio = screen.ink_contrast(shown, box, inset)
        if ratio < contrast["at_least"]:
            failures.append("%s: the ink %s on %s has a contrast of %.2f:1" % (name, ink, under, ratio))
    for name, (x, y, w, h) in contrast["result_boxes"].items():
        for edge in ((x, y + h // 2), (x + w - 1, y + h // 2), (x + w // 2, y), (x + w // 2, y + h - 1)):
            if list(shown[edge]) != table["screenshot"]["line"]["colour"]:
                failures.append("%s: the border at %s is %s" % (name, edge, shown[edge]))
    return failures


def main():
    mode, wintest = sys.argv[1], sys.argv[2]
    program, shots = sys.argv[3], sys.argv[4]
    dark = sys.argv[5:6] == ["--dark"]
    os.makedirs(shots, exist_ok=True)
    wine = Wine(LOCALES.get(mode, "C.UTF-8"), DARK_COLOURS if dark else None)
    try:
        bmp = os.path.join(shots, "%s-wine%s.bmp" % (mode, "-dark" if dark else ""))
        result = wine.run(wintest, mode, windows_path(program), windows_path(bmp))
    finally:
        wine.close()
    print(result.stdout)
    failures = []
    if mode in LOCALES and "decimal separator is ," not in result.stdout:
        failures.append("the run was not under a user locale with ','")
    png = bmp[:-len(".bmp")] + ".png"
    if os.path.exists(bmp):
        subprocess.run(["convert", bmp, png], check=True)
        os.remove(bmp)
    elif mode != "broken":
        failures.append("no screenshot")
    if mode != "broken" and os.path.exists(png):
        shown = screen.pixels(png)
        failures += screen.screenshot_failures(mode, shown)
        if mode == "numerel":
            # The longest result, the last of the table, painted whole in Label3.
            failures += screen.caption_failures(shown, screen.cases(mode)["result_box"],
                                                tuple(screen.cases(mode)["screenshot"]["background"]["colour"]),
                                                "the longest result", spans=True)
            failures += contrast_failures(shown)
            # The buttons take the system's colours: a dark face when the scheme is in force.
            face = screen.ink_contrast(shown, screen.cases(mode)["contrast"]["exit_box"], 3)[0]
            if dark and screen.luminance(face) >= 0.2:
                failures.append("the dark scheme is not in force: the buttons' face is %s" % (face,))
    for failure in failures:
        print("FAIL", failure)
    return 0 if result.returncode == 0 and "FAIL" not in result.stdout and not failures else 1


if __name__ == "__main__":
    sys.exit(main())
