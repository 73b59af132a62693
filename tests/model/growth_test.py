# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The memory growth a run reports, from samples made up for it: the allocator's swings
between two plateaus, over lives of every length, must not read as growth, and a real one
must be told at its rate whatever the swings."""

import sys

import run

MIB = 2 ** 20


def swinging(steps, rate_per_step=0.0, start=run.WARM_UP):
    """A life's samples that swing 1.5 MiB up and down, with `rate_per_step` bytes of growth."""
    return [(lived, 6 * MIB + (lived // run.SAMPLE_EVERY % 3 == 1) * 1.5 * MIB + rate_per_step * lived)
            for lived in range(start, steps + 1, run.SAMPLE_EVERY)]


# (what, lives, growth per 10,000 steps expected, how near it must be)
CASES = [
    ("swings over many short lives", {i: swinging(run.WARM_UP + run.SAMPLE_EVERY * 2) for i in range(20)},
     None, 0),
    ("swings over one long life", {1: swinging(3000), 2: swinging(200)}, 0, 4 * MIB),
    ("a leak of 1 KiB a step under the swings", {1: swinging(3000, 1024)}, 10000 * 1024, 4 * MIB),
    ("the longest life, not the last", {1: swinging(3000, 1024), 2: swinging(400)}, 10000 * 1024, 4 * MIB),
    ("no samples", {}, None, 0),
]


def main():
    failures = []
    for what, lives, expected, within in CASES:
        growth, _ = run.memory_growth(lives)
        if expected is None:
            ok = growth is None
        else:
            ok = growth is not None and abs(growth - expected) <= within
        if not ok:
            failures.append("%s: %r, expected %r" % (what, growth, expected))
    for failure in failures:
        print("FAIL:", failure)
    print("%d of %d cases" % (len(CASES) - len(failures), len(CASES)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
