# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""wine.py WINTEST.exe REFERENCE.exe PROGRAMS.json [--rounds N] [--json FILE] [--readme FILE]

The Windows programs' start-up under Wine against its floor, a bare Win32 window with one
button (bench/win32/reference.cpp) of the same client area, under the same manifest; the
programs are those the build's programs.json lists, each at its client area by the case table. Each
start is timed from the moment `wine` is started to the first frame the X server shows of the
window that is the window as it stays: every control drawn, read back with XGetImage on the
run's own Xvfb (tests/support/xframes.py). The programs and the reference are interleaved
round by round, each program's ratio taken to the reference started next to it, and reported
as the median of the per-round ratios with a 95 % interval (bench/run.py's). Also in the
table: the first frame of the window on the screen at all, and how many frames it showed
before the whole one. The Win32 driver's own "startup" mode (CreateProcess to the window
shown, seen from inside Wine) is run once, so that it keeps working.

A start whose window never becomes whole is counted as failed, never as a time, and makes the
run end with status 1. Figures only: nothing is judged on speed."""

import argparse
import datetime
import json
import os
import subprocess
import sys
import time

from run import put_in_readme, ratio_summary, summary
from support import programs as built, screen, xframes
from support.wine import Wine, windows_path


def start(wine, display, command):
    """One start: (ms to the first frame shown, ms to the first whole frame, frames before it),
    or None when the window never became whole."""
    began = time.monotonic()
    process = subprocess.Popen(["wine", *command], env=wine.env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    try:
        changes, settled = xframes.watch(display, "Form1", began)
    finally:
        process.terminate()
        process.wait()
    whole = xframes.first_full(changes, settled)
    if whole is None:
        return None
    return ((changes[0].at - began) * 1000, (whole.at - began) * 1000, changes.index(whole))


def measure(wine, reference, programs, rounds):
    """Per program: the starts' figures and the per-round ratios of the whole frame's time to
    the reference's of the same client area started just before it."""
    starts = {name: [] for name in ["reference " + n for n in programs] + list(programs)}
    ratios = {name: [] for name in programs}
    failed = {name: 0 for name in starts}
    display = xframes.Display(wine.env["DISPLAY"])
    try:
        # One start of each, not counted: the prefix's first start reads what the later ones find cached.
        for name, path in programs.items():
            start(wine, display, [path])
        for _ in range(rounds):
            for name, path in programs.items():
                # The program's client area at 96 dpi: the reference is started at it.
                width, height = screen.cases(name)["client"]
                floor = start(wine, display, [reference, str(width), str(height)])
                measured = start(wine, display, [path])
                for what, value in (("reference " + name, floor), (name, measured)):
                    if value is None:
                        failed[what] += 1
                    else:
                        starts[what].append(value)
                if floor and measured:
                    ratios[name].append(measured[1] / floor[1])
    finally:
        display.close()
    return starts, ratios, failed


def table(starts, ratios, failed, rounds):
    lines = ["| under Wine, from `wine` started | first frame shown, median ms | whole window, median ms | min | max"
             " | frames before the whole one | × reference, median of rounds | 95 % interval | failed starts |",
             "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"]
    results = {}
    for name, values in starts.items():
        row = {"failed": failed[name]}
        if values:
            row["first_frame_ms"] = summary([v[0] for v in values])
            row["whole_ms"] = summary([v[1] for v in values])
            row["frames_before_whole"] = summary([v[2] for v in values])
        ratio = ratio_summary(ratios[name]) if ratios.get(name) else None
        if ratio:
            row["ratio"] = ratio
        results[name] = row
        if not values:
            lines.append("| %s | FAILED | | | | | | | %d of %d |" % (name, failed[name], rounds))
            continue
        shown = "1.00" if name.startswith("reference") else ("%.3f" % ratio["median"] if ratio else "")
        interval = "%.3f–%.3f" % (ratio["low"], ratio["high"]) if ratio and "low" in ratio else ""
        lines.append("| %s | %.1f | %.1f | %.1f | %.1f | %g (max %d) | %s | %s | %d of %d |" % (
            name, row["first_frame_ms"]["median"], row["whole_ms"]["median"], row["whole_ms"]["min"],
            row["whole_ms"]["max"], row["frames_before_whole"]["median"], row["frames_before_whole"]["max"],
            shown, interval, failed[name], rounds))
    return lines, results


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("wintest")
    parser.add_argument("reference")
    parser.add_argument("programs", help="the build's programs.json")
    parser.add_argument("--rounds", type=int, default=20)
    parser.add_argument("--json")
    parser.add_argument("--readme")
    args = parser.parse_args()
    programs = {p["target"]: p["file"] for p in built.read(args.programs)}
    load = os.getloadavg()[0]
    wine = Wine()
    try:
        starts, ratios, failed = measure(wine, args.reference, programs, args.rounds)
        # After the starts measured: the window the driver's run leaves would be a second one
        # of the same title beside theirs.
        driver = wine.run(args.wintest, "startup", windows_path(next(iter(programs.values()))))
        driver_ok = driver.stdout.startswith("startup ")
    finally:
        wine.close()
    lines, results = table(starts, ratios, failed, args.rounds)
    heading = ("Measured %s under Wine (%s) on a private Xvfb, %d rounds, each program after the reference of "
               "its client area, load average %.1f at the start; times from `wine` started to the frames "
               "the X server shows of the window, read back with XGetImage." % (
                   datetime.date.today().isoformat(), wine_version(), args.rounds, load))
    text = "\n".join([heading, ""] + lines)
    print(text)
    if not driver_ok:
        print("the driver's start-up mode failed:", driver.stdout.strip())
    if args.json:
        os.makedirs(os.path.dirname(os.path.abspath(args.json)), exist_ok=True)
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)
    if args.readme:
        put_in_readme(args.readme, "bench wine", text)
    return 1 if any(failed.values()) or not driver_ok else 0


def wine_version():
    try:
        return subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()
    except OSError:
        return "wine"


if __name__ == "__main__":
    sys.exit(main())
