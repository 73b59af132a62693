# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the native and the WebAssembly build of the conversions program; their outputs must
be the same, line for line.

    compare.py NATIVE WASM-COMMAND...
"""

import subprocess
import sys


def main():
    native = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.splitlines()
    wasm = subprocess.run(sys.argv[2:], check=True, capture_output=True, text=True).stdout.splitlines()
    differences = [(n, a, b) for n, (a, b) in enumerate(zip(native, wasm), 1) if a != b]
    for n, a, b in differences[:20]:
        print("line %d:\n  native: %s\n  wasm:   %s" % (n, a, b))
    if len(native) != len(wasm):
        print("native gave %d lines, wasm %d" % (len(native), len(wasm)))
        return 1
    if differences:
        print("%d of %d lines differ" % (len(differences), len(native)))
        return 1
    print("PASS: %d lines, the same in both builds" % len(native))
    return 0


if __name__ == "__main__":
    sys.exit(main())
