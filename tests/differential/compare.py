# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the native and another build of the conversions program; their outputs must be the
same, line for line.

    compare.py NATIVE COMMAND...      the other build's command, as run here (Node)
    compare.py NATIVE --wine EXE      a Windows build, in a fresh Wine prefix
"""

import subprocess
import sys


def other_output(args):
    if args[0] != "--wine":
        return subprocess.run(args, check=True, capture_output=True, text=True).stdout
    from support.wine import Wine, windows_path
    wine = Wine()
    try:
        done = wine.run(windows_path(args[1]))
        if done.returncode != 0:
            raise SystemExit("the Windows build ended with %d: %s" % (done.returncode, done.stderr[-2000:]))
        return done.stdout.replace("\r\n", "\n")
    finally:
        wine.close()


def main():
    native = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.splitlines()
    other = other_output(sys.argv[2:]).splitlines()
    differences = [(n, a, b) for n, (a, b) in enumerate(zip(native, other), 1) if a != b]
    for n, a, b in differences[:20]:
        print("line %d:\n  native: %s\n  other:  %s" % (n, a, b))
    if len(native) != len(other):
        print("native gave %d lines, the other build %d" % (len(native), len(other)))
        return 1
    if differences:
        print("%d of %d lines differ" % (len(differences), len(native)))
        return 1
    print("PASS: %d lines, the same in both builds" % len(native))
    return 0


if __name__ == "__main__":
    sys.exit(main())
