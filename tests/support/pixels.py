# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The one way the drivers read a picture's pixels, whatever wrote it: a screenshot of X11,
Wayland, Wine or Chromium, a stored reference, an icon's XPM. ImageMagick decodes every one
of those formats the same way, as 8-bit RGBA."""

import subprocess


def read(path):
    """The pixels of the picture in `path`."""
    width, height = map(int, subprocess.run(["identify", "-format", "%w %h", path], check=True, text=True,
                                            capture_output=True).stdout.split())
    rgba = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], check=True,
                          capture_output=True).stdout
    return Pixels(width, height, rgba)


def to_png(path, png):
    """The picture in `path` (a BMP, say) stored as the PNG `png`, for people to look at."""
    subprocess.run(["convert", path, png], check=True)


class Pixels:
    """A picture as its colours (r, g, b) by point (x, y), and their alpha; read-only."""

    def __init__(self, width, height, rgba):
        self.width, self.height, self.rgba = width, height, rgba

    def __getitem__(self, point):
        x, y = point
        if not (0 <= x < self.width and 0 <= y < self.height):
            raise KeyError(point)
        i = 4 * (y * self.width + x)
        return tuple(self.rgba[i:i + 3])

    def get(self, point, default=None):
        try:
            return self[point]
        except KeyError:
            return default

    def alpha(self, point):
        x, y = point
        return self.rgba[4 * (y * self.width + x) + 3]

    def __eq__(self, other):
        return isinstance(other, Pixels) and (self.width, self.height, self.rgba) == (other.width, other.height,
                                                                                     other.rgba)

    def keys(self):
        return ((x, y) for y in range(self.height) for x in range(self.width))

    def values(self):
        return (tuple(self.rgba[i:i + 3]) for i in range(0, len(self.rgba), 4))

    def items(self):
        return zip(self.keys(), self.values())

    def rgb(self):
        """The pixels as packed RGB bytes, row by row."""
        rgb = bytearray(self.rgba)
        del rgb[3::4]
        return bytes(rgb)

    def count(self, box, predicate):
        return sum(1 for x, y in self.points(box) if predicate(self[x, y]))

    def points(self, box):
        """The points of box (left, top, width, height) that lie in the picture."""
        x0, y0, w, h = box
        return [(x, y) for y in range(max(0, y0), min(self.height, y0 + h))
                for x in range(max(0, x0), min(self.width, x0 + w))]

    def bounds(self, box, predicate):
        """The smallest (left, top, right, bottom) holding every point of box that matches."""
        found = [(x, y) for x, y in self.points(box) if predicate(self[x, y])]
        if not found:
            return None
        xs, ys = [x for x, _ in found], [y for _, y in found]
        return min(xs), min(ys), max(xs), max(ys)
