# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run_wine.py numerel|pictavo|broken WINTEST.exe PROGRAM.exe SHOTS_DIR
run_wine.py startup WINTEST.exe PROGRAM.exe... [--rounds N] [--json FILE]

Runs the Win32 test driver against a built program under Wine, in a private Xvfb and a
fresh Wine prefix, and checks the driver's screenshot against the shared case table.
Numerel runs under a Russian user locale, so its results must show ','.

The startup mode prints the median time from CreateProcess to the window shown for each
program instead; a start that fails is reported as failed and ends the run with status 1."""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import screen  # noqa: E402

# The user locale each program's run gets: Numerel's results then show the locale's ','.
LOCALES = {"numerel": "ru_RU.UTF-8"}


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


class Wine:
    def __init__(self, locale="C.UTF-8"):
        self.xvfb, display = screen.start_xvfb()
        self.prefix = tempfile.mkdtemp(prefix="wine-prefix-")
        self.env = dict(os.environ, DISPLAY=display, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL=locale)
        if locale != "C.UTF-8":
            # The locale is made for this run only, in its own folder.
            locales = os.path.join(self.prefix, "locales")
            language, charset = locale.split(".")
            os.makedirs(locales)
            subprocess.run(["localedef", "-i", language, "-f", charset,
                            os.path.join(locales, locale)], check=True)
            self.env["LOCPATH"] = locales
        # Where the driver's xdotool runs leave their status.
        self.env["WINTEST_SCRATCH"] = os.path.join(self.prefix, "scratch")
        os.makedirs(self.env["WINTEST_SCRATCH"])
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


def startup(wine, wintest, programs, rounds):
    """Median start-up times in ms by program, and the count of failed starts."""
    times = {p: [] for p in programs}
    failed = {p: 0 for p in programs}
    for _ in range(rounds):
        for program in programs:
            words = wine.run(wintest, "startup", windows_path(program)).stdout.split()
            if len(words) >= 2 and words[0] == "startup" and words[1].isdigit():
                times[program].append(int(words[1]))
            else:
                failed[program] += 1
    return times, failed


def main():
    mode, wintest = sys.argv[1], sys.argv[2]
    if mode == "startup":
        parser = argparse.ArgumentParser()
        parser.add_argument("programs", nargs="+")
        parser.add_argument("--rounds", type=int, default=15)
        parser.add_argument("--json")
        args = parser.parse_args(sys.argv[3:])
        wine = Wine()
        try:
            times, failed = startup(wine, wintest, args.programs, args.rounds)
        finally:
            wine.close()
        results = {}
        for program, values in times.items():
            name = os.path.splitext(os.path.basename(program))[0]
            results[name] = {"median": statistics.median(values) if values else None,
                             "min": min(values, default=None), "max": max(values, default=None),
                             "runs": len(values), "failed": failed[program]}
            print("%-12s %s" % (name, "median %d ms (min %d, max %d)" % (results[name]["median"], results[name]["min"],
                                                                        results[name]["max"]) if values else "FAILED")
                  + ("; %d of %d starts failed" % (failed[program], args.rounds) if failed[program] else ""))
        if args.json:
            with open(args.json, "w") as f:
                json.dump(results, f, indent=2)
        return 1 if any(failed.values()) else 0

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
