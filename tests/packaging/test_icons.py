# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""test_icons.py ICON_DIR PROGRAMS.json: each program's .ico holds exactly the three images (32x32 in 2
colours, 32x32 in 16, 16x16 in 16), and the theme PNGs show the same pixels as the
16-colour images; the 192 and 512 pixel PNGs are the 32-pixel one with each pixel made a
square. ImageMagick decodes both, so the files are read by a reader not ours."""

import json
import struct
import sys

from support import pixels

EXPECTED = [(32, 32, 2, 1), (32, 32, 16, 4), (16, 16, 16, 4)]
ENLARGED = (192, 512)


def rgba(path):
    return pixels.read(path).rgba


def check_icon(directory, name):
    data = open("%s/%s.ico" % (directory, name), "rb").read()
    reserved, kind, count = struct.unpack_from("<HHH", data)
    assert (reserved, kind, count) == (0, 1, 3), (name, reserved, kind, count)
    for i, (width, height, colours, bits) in enumerate(EXPECTED):
        w, h, c, _, planes, bitcount, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * i)
        assert (w, h, c, bitcount, planes) == (width, height, colours, bits, 1), (name, i, w, h, c, bitcount)
        header = struct.unpack_from("<IiiHHIIiiII", data, offset)
        assert header[0] == 40 and header[1] == width and header[2] == 2 * height, (name, i, header)
        assert header[4] == bits and header[9] == colours, (name, i, header)
        assert offset + size <= len(data)
    # Transparent pixels may differ in colour; visible ones must match exactly.
    for index, png in ((1, "%s-32.png" % name), (2, "%s-16.png" % name)):
        ico_pixels = rgba("%s/%s.ico[%d]" % (directory, name, index))
        png_pixels = rgba("%s/%s" % (directory, png))
        assert len(ico_pixels) == len(png_pixels), (name, png)
        for p in range(0, len(png_pixels), 4):
            a, b = ico_pixels[p:p + 4], png_pixels[p:p + 4]
            assert a[3] == b[3], (name, png, p // 4, a, b)
            assert a[3] == 0 or a == b, (name, png, p // 4, a, b)
    # The large PNGs an installed page shows are the 32-pixel image, each pixel a square.
    small = pixels.read("%s/%s-32.png" % (directory, name))
    for size in ENLARGED:
        large = pixels.read("%s/%s-%d.png" % (directory, name, size))
        assert (large.width, large.height) == (size, size), (name, size, large.width, large.height)
        factor = size // 32
        off = [(x, y) for y in range(size) for x in range(size)
               if large.rgba[4 * (y * size + x):4 * (y * size + x) + 4] !=
               small.rgba[4 * (y // factor * 32 + x // factor):4 * (y // factor * 32 + x // factor) + 4]]
        assert not off, (name, size, off[:5])
    shown = rgba("%s/%s.ico[0]" % (directory, name))
    two_colour = {shown[i:i + 4] for i in range(0, len(shown), 4)}
    assert {p for p in two_colour if p[3]} <= {b"\0\0\0\xff", b"\xff\xff\xff\xff"}, (name, two_colour)


def main():
    with open(sys.argv[2], encoding="utf-8") as f:
        programs = json.load(f)
    assert programs, "no programs in " + sys.argv[2]
    for program in programs:
        check_icon(sys.argv[1], program["target"])
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
