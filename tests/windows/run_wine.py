# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run_wine.py numerel|pictavo WINTEST.exe PROGRAM.exe SHOTS_DIR
run_wine.py startup WINTEST.exe PROGRAM.exe... [--rounds N]

Runs the Win32 test driver against a built program under Wine, in a private Xvfb and a
fresh Wine prefix, and keeps the driver's screenshot as PNG. The startup mode prints the
median time from CreateProcess to the window shown for each program instead."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile


def pixels(path):
    """The picture's pixels as {(x, y): (r, g, b)}."""
    width, height = map(int, subprocess.run(["identify", "-format", "%w %h", path], check=True, text=True,
                                            capture_output=True).stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return {(i % width, i // width): tuple(raw[3 * i:3 * i + 3]) for i in range(width * height)}


def check_screenshot(mode, png):
    """What the window showed: Numerel's peach background, blue title and line; Pictavo's
    two pictures filling their boxes. Returns the failures."""
    shown = pixels(png)
    failures = []
    if mode == "numerel":
        for point in [(5, 400), (580, 100), (300, 300)]:
            if shown[point] != (255, 224, 192):
                failures.append("no peach background at %s: %s" % (point, shown[point]))
        if sum(1 for (x, y), p in shown.items() if 184 <= x < 432 and 8 <= y < 56 and p == (0, 0, 255)) < 200:
            failures.append("no blue title")
        if shown[(300, 216)] != (0, 0, 0):
            failures.append("no line across the window")
        failures += check_result_label(shown, (5640 // 15, 1560 // 15, 3015 // 15, 615 // 15))
    else:
        background = shown[(2, 2)]
        for box in [(8, 8, 265, 273), (296, 8, 249, 273)]:
            x, y, w, h = box
            corners = [(x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1)]
            if any(shown[c] == background for c in corners):
                failures.append("a picture does not fill its box %s" % (box,))
    return failures


def check_result_label(shown, box):
    """The longest result in Label3: its ink on one band of rows, clear of the border, and
    spanning the label, so that nothing of it is cut or wrapped away."""
    x, y, w, h = box
    peach = (255, 224, 192)
    ink = [(px, py) for px in range(x + 1, x + w - 1) for py in range(y + 1, y + h - 1) if shown[(px, py)] != peach]
    if not ink:
        return ["nothing painted in Label3"]
    left, right = min(p[0] for p in ink), max(p[0] for p in ink)
    top, bottom = min(p[1] for p in ink), max(p[1] for p in ink)
    rows = {p[1] for p in ink}
    where = "Label3's ink %d..%d x %d..%d in %s" % (left, right, top, bottom, box)
    failures = []
    if not (left >= x + 2 and right <= x + w - 3 and top >= y + 2 and bottom <= y + h - 3):
        failures.append(where + " touches the border")
    if any(r not in rows for r in range(top, bottom + 1)):
        failures.append(where + " is on more than one line")
    if right - left + 1 < 0.85 * (w - 2):
        failures.append(where + " does not span the label")
    return failures


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Wine:
    def __init__(self):
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp"], pass_fds=[write],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            display = ":" + pipe.readline().strip()
        self.prefix = tempfile.mkdtemp(prefix="wine-prefix-")
        self.env = dict(os.environ, DISPLAY=display, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
        subprocess.run(["wineboot", "--init"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=240)

    def run(self, *args):
        return subprocess.run(["wine", *args], env=self.env, capture_output=True, text=True, timeout=240)

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env)
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.prefix, ignore_errors=True)


def main():
    mode, wintest = sys.argv[1], sys.argv[2]
    wine = Wine()
    try:
        if mode == "startup":
            rounds = 15
            programs = [a for a in sys.argv[3:] if not a.startswith("--")]
            times = {p: [] for p in programs}
            for _ in range(rounds):
                for program in programs:
                    out = wine.run(wintest, "startup", windows_path(program)).stdout
                    times[program].append(int(out.split()[1]))
            for program, values in times.items():
                print("%-40s median %d ms (min %d, max %d)" % (os.path.basename(program), statistics.median(values),
                                                             min(values), max(values)))
            return 0
        program, shots = sys.argv[3], sys.argv[4]
        os.makedirs(shots, exist_ok=True)
        bmp = os.path.join(shots, "%s-wine.bmp" % mode)
        result = wine.run(wintest, mode, windows_path(program), windows_path(bmp))
        print(result.stdout)
        failures = [] if mode == "broken" else ["no screenshot"]
        if os.path.exists(bmp):
            png = os.path.join(shots, "%s-wine.png" % mode)
            subprocess.run(["convert", bmp, png], check=True)
            os.remove(bmp)
            failures = check_screenshot(mode, png) if mode != "broken" else []
        for failure in failures:
            print("FAIL", failure)
        return 0 if result.returncode == 0 and "FAIL" not in result.stdout and not failures else 1
    finally:
        wine.close()


if __name__ == "__main__":
    sys.exit(main())
