# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run_wine.py numerel|pictavo|broken WINTEST.exe PROGRAM.exe SHOTS_DIR

Runs the Win32 test driver against a built program under Wine, in a private Xvfb and a
fresh Wine prefix, and checks the driver's screenshot against the shared case table.
Numerel runs under a Russian user locale, so its results must show ','."""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import screen  # noqa: E402
from wine import Wine, windows_path  # noqa: E402

# The user locale each program's run gets: Numerel's results then show the locale's ','.
LOCALES = {"numerel": "ru_RU.UTF-8"}


def main():
    mode, wintest = sys.argv[1], sys.argv[2]
    program, shots = sys.argv[3], sys.argv[4]
    os.makedirs(shots, exist_ok=True)
    wine = Wine(LOCALES.get(mode, "C.UTF-8"))
    try:
        bmp = os.path.join(shots, "%s-wine.bmp" % mode)
        result = wine.run(wintest, mode, windows_path(program), windows_path(bmp))
    finally:
        wine.close()
    print(result.stdout)
    failures = []
    if mode in LOCALES and "decimal separator is ," not in result.stdout:
        failures.append("the run was not under a user locale with ','")
    png = os.path.join(shots, "%s-wine.png" % mode)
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
    for failure in failures:
        print("FAIL", failure)
    return 0 if result.returncode == 0 and "FAIL" not in result.stdout and not failures else 1


if __name__ == "__main__":
    sys.exit(main())
