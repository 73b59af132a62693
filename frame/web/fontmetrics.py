# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the advances of the faces a page ships, for the plan tool to measure text with at
build time (its --metrics): the one fact of the place a page is shown in that a build can know
before any browser lays it out. One line a face, then one a character:

    face DejaVu Sans|700|0 2048
    120 1305

(family|weight|italic, units per em; then a code point and its advance in those units). Printable
ASCII and the Cyrillic block are enough for every text a plan may show.

    fontmetrics.py --out metrics.txt --font file:family:weight:style ...
"""

import argparse

from fontTools.ttLib import TTFont  # the subsetter's own library


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--font", action="append", default=[], help="file:family:weight:style")
    args = parser.parse_args()
    lines = []
    for font in args.font:
        path, family, weight, style = font.split(":")
        face = TTFont(path, lazy=True)
        cmap, metrics = face.getBestCmap(), face["hmtx"]
        lines.append("face %s|%s|%d %d" % (family, weight, style == "italic", face["head"].unitsPerEm))
        for code in list(range(0x20, 0x7F)) + list(range(0x400, 0x500)):
            if code in cmap:
                lines.append("%d %d" % (code, metrics[cmap[code]][0]))
    with open(args.out, "w", encoding="ascii") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
