# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""icon_pixels.py OUT_DIR XPM...

Writes each XPM image as ready pixels, OUT_DIR/<name>.argb: its width and height as two
little-endian 32-bit words, then one little-endian 32-bit 0xAARRGGBB word a pixel, row by row,
transparent pixels 0. The window layer shows these without an image decoder, and so without
loading image-format plugins to find one."""

import os
import struct
import sys

from make_icons import read_xpm


def main():
    out, sources = sys.argv[1], sys.argv[2:]
    os.makedirs(out, exist_ok=True)
    for source in sources:
        width, height, palette, pixels = read_xpm(source)
        words = [0 if p is None else 0xFF000000 | palette[p][0] << 16 | palette[p][1] << 8 | palette[p][2]
                 for row in pixels for p in row]
        data = struct.pack("<II%dI" % len(words), width, height, *words)
        path = os.path.join(out, os.path.splitext(os.path.basename(source))[0] + ".argb")
        # Rewritten only when it changes, so an unchanged icon rebuilds nothing.
        if not os.path.exists(path) or open(path, "rb").read() != data:
            with open(path, "wb") as f:
                f.write(data)


if __name__ == "__main__":
    sys.exit(main())
