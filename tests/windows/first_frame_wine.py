# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""first_frame_wine.py PROGRAM.exe SHOTS_DIR [--starts N] [--dpi DPI]

The first frame the X server shows of the program's window under Wine, read back with
XGetImage as fast as the server answers (tests/support/xframes.py), is the whole window: no
control's area in it is still black where the settled window is not. A window that is one
uniform colour is not yet on the screen (a mapped window reads as black until Wine's first
flush, a bare Win32 window's too); the first frame with anything in it is judged. Unpainted
means a block of 6 x 6 pure black pixels over pixels the settled window draws in another
colour, so that a caret or black text is no hole. Each of N starts is judged (3 unless
given), as the frames shown depend on when the server is read. The first frame of a failing
start is kept in SHOTS_DIR. With --dpi the screen has that DPI, and room for a window of that
scale."""

import argparse
import os
import subprocess
import sys
import time

from support import xframes
from support.wine import Wine

BLOCK = 6


def holes(frame, settled):
    """The bounding boxes of the BLOCK x BLOCK cells that are black in `frame` and not all
    black in `settled`, merged into one box for the report, and their count."""
    black = b"\0\0\0"
    count, box = 0, None
    for y in range(0, frame.height - BLOCK + 1, BLOCK):
        for x in range(0, frame.width - BLOCK + 1, BLOCK):
            cell = [(x + i, y + j) for j in range(BLOCK) for i in range(BLOCK)]
            if all(pixel(frame, *p) == black for p in cell) and any(pixel(settled, *p) != black for p in cell):
                count += 1
                box = (min(box[0], x), min(box[1], y), max(box[2], x + BLOCK), max(box[3], y + BLOCK)) if box \
                    else (x, y, x + BLOCK, y + BLOCK)
    return count, box


def pixel(frame, x, y):
    i = (y * frame.width + x) * 4
    return frame.pixels[i:i + 3]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("shots")
    parser.add_argument("--starts", type=int, default=3)
    parser.add_argument("--dpi", type=int)
    args = parser.parse_args()
    os.makedirs(args.shots, exist_ok=True)
    name = os.path.splitext(os.path.basename(args.program))[0].lower() + ("-%d" % args.dpi if args.dpi else "")
    # XGetImage reads only a window wholly on the screen.
    wine = Wine(dpi=args.dpi, size=(1600, 1200)) if args.dpi else Wine()
    display = xframes.Display(wine.env["DISPLAY"])
    failures = []
    try:
        for n in range(1, args.starts + 1):
            began = time.monotonic()
            process = subprocess.Popen(["wine", args.program], env=wine.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            try:
                changes, settled = xframes.watch(display, "Form1", began)
            finally:
                process.terminate()
                process.wait()
            shown = [f for f in changes if not f.uniform()]
            if not shown or not settled:
                failures.append("start %d: the window never showed" % n)
                continue
            first, whole = shown[0], settled[-1]
            count, box = holes(first, whole)
            print("start %d: %d frames with content before the settled one; the first has %d unpainted %dx%d cells%s"
                  % (n, len(shown) - 1, count, BLOCK, BLOCK, " within %s" % (box,) if box else ""))
            if count:
                kept = os.path.join(args.shots, "%s-wine-first-frame-%d.ppm" % (name, n))
                with open(kept, "wb") as f:
                    f.write(first.ppm())
                failures.append("start %d: the first frame shown has black where controls are, within x %d..%d, "
                                "y %d..%d (kept as %s)" % (n, box[0], box[2], box[1], box[3], kept))
    finally:
        display.close()
        wine.close()
    for failure in failures:
        print("FAIL:", failure)
    print("PASS" if not failures else "FAILED")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
