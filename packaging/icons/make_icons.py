# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""make_icons.py NAME SOURCE_DIR OUT_DIR

Turns NAME's three XPM images (32x32 in 2 colours, 32x32 in 16, 16x16 in 16) into the
Windows icon NAME.ico holding all three, palette-indexed as drawn, and the PNGs a Linux icon
theme wants: NAME-16.png and NAME-32.png (from the 16-colour images). For a browser that
installs the program's page, NAME-192.png and NAME-512.png: the 16-colour 32-pixel image with
each pixel made a square of 6 and of 16, whole multiples, so the icon keeps its drawn pixels
and colours where a smoothing filter would blur 32 pixels into a haze."""

import os
import re
import struct
import sys
import zlib

IMAGES = [("32-2", 2), ("32-16", 16), ("16-16", 16)]
# The sizes made from the 32-pixel image, each a whole multiple of it.
ENLARGED = [192, 512]


def read_xpm(path):
    """Returns (width, height, palette [(r, g, b)] in order of appearance, pixels as palette
    indices or None for transparent)."""
    strings = re.findall(r'"([^"]*)"', open(path).read())
    width, height, ncolours, cpp = map(int, strings[0].split()[:4])
    keys, palette, index = {}, [], {}
    for entry in strings[1:1 + ncolours]:
        key, colour = entry[:cpp], entry[cpp:].split()[-1]
        if colour.lower() == "none":
            keys[key] = None
        else:
            rgb = tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))
            index[rgb] = len(palette)
            palette.append(rgb)
            keys[key] = index[rgb]
    rows = strings[1 + ncolours:1 + ncolours + height]
    pixels = [[keys[row[x * cpp:(x + 1) * cpp]] for x in range(width)] for row in rows]
    return width, height, palette, pixels


def png(width, height, palette, pixels):
    raw = b"".join(b"\0" + b"".join(bytes(palette[p]) + b"\xff" if p is not None else b"\0\0\0\0"
                                     for p in row) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def enlarged(pixels, factor):
    return [[p for p in row for _ in range(factor)] for row in pixels for _ in range(factor)]


def dib(width, height, palette, pixels, colours):
    """One icon image: BITMAPINFOHEADER, palette, XOR bitmap and AND mask, rows bottom-up."""
    bits = 1 if colours == 2 else 4
    palette = palette + [(0, 0, 0)] * (colours - len(palette))
    assert len(palette) == colours, "too many colours"

    def packed(values, depth):
        row, acc, used = bytearray(), 0, 0
        for v in values:
            acc = (acc << depth) | v
            used += depth
            if used == 8:
                row.append(acc)
                acc, used = 0, 0
        if used:
            row.append(acc << (8 - used))
        return bytes(row) + b"\0" * (-len(row) % 4)

    xor = b"".join(packed([p or 0 for p in row], bits) for row in reversed(pixels))
    mask = b"".join(packed([1 if p is None else 0 for p in row], 1) for row in reversed(pixels))
    header = struct.pack("<IiiHHIIiiII", 40, width, height * 2, 1, bits, 0, len(xor) + len(mask), 0, 0, colours, 0)
    return header + b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette) + xor + mask, bits


def main():
    name, source, out = sys.argv[1:4]
    os.makedirs(out, exist_ok=True)
    entries, blobs = [], []
    for suffix, colours in IMAGES:
        width, height, palette, pixels = read_xpm(os.path.join(source, "%s-%s.xpm" % (name, suffix)))
        blob, bits = dib(width, height, palette, pixels, colours)
        entries.append((width, height, colours, bits, len(blob)))
        blobs.append(blob)
        if colours == 16:
            with open(os.path.join(out, "%s-%d.png" % (name, width)), "wb") as f:
                f.write(png(width, height, palette, pixels))
            if width == 32:
                for size in ENLARGED:
                    assert size % width == 0, size
                    with open(os.path.join(out, "%s-%d.png" % (name, size)), "wb") as f:
                        f.write(png(size, size, palette, enlarged(pixels, size // width)))
    offset = 6 + 16 * len(entries)
    directory = struct.pack("<HHH", 0, 1, len(entries))
    for (width, height, colours, bits, size) in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, colours % 256, 0, 1, bits, size, offset)
        offset += size
    with open(os.path.join(out, name + ".ico"), "wb") as f:
        f.write(directory + b"".join(blobs))


if __name__ == "__main__":
    main()
