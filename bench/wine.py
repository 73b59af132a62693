# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""wine.py WINTEST.exe PROGRAM.exe... [--rounds N] [--json FILE]

The Windows programs' start-up under Wine: the time from CreateProcess to the window shown,
measured by the Win32 test driver, interleaved over the rounds, as medians with min and max.
A start whose window never shows is counted as failed, never as a time, and makes the run
end with status 1. Figures only: nothing is judged on speed."""

import argparse
import json
import os
import statistics
import sys

from support.wine import Wine, windows_path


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
    parser = argparse.ArgumentParser()
    parser.add_argument("wintest")
    parser.add_argument("programs", nargs="+")
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--json")
    args = parser.parse_args()
    wine = Wine()
    try:
        times, failed = startup(wine, args.wintest, args.programs, args.rounds)
    finally:
        wine.close()
    results = {}
    print("| under Wine, CreateProcess to the window shown | median ms | min | max | failed starts |")
    print("| --- | ---: | ---: | ---: | ---: |")
    for program, values in times.items():
        name = os.path.splitext(os.path.basename(program))[0]
        results[name] = {"median": statistics.median(values) if values else None, "min": min(values, default=None),
                         "max": max(values, default=None), "runs": len(values), "failed": failed[program]}
        row = results[name]
        print("| %s | %s | %s | %s | %d of %d |" % (name, row["median"] if values else "FAILED", row["min"], row["max"],
                                                    failed[program], args.rounds))
    if args.json:
        os.makedirs(os.path.dirname(os.path.abspath(args.json)), exist_ok=True)
        with open(args.json, "w") as f:
            json.dump(results, f, indent=2)
    return 1 if any(failed.values()) else 0


if __name__ == "__main__":
    sys.exit(main())
