# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The one way the drivers read a picture's pixels, whatever wrote it: a screenshot of X11,
Wayland, Wine or a browser, a stored reference, an icon. Pillow decodes them, as 8-bit RGBA;
the one format it lacks (X11's window dumps) ImageMagick turns into a PNG first.

    read("shot.png"), read("numerel.ico[1]")   # an icon's second image
    decode(png_bytes)                          # what a browser driver hands back"""

import io
import re
import subprocess

from PIL import Image, UnidentifiedImageError


def _open(path):
    try:
        return Image.open(path)
    except UnidentifiedImageError:
        png = subprocess.run(["convert", path, "png:-"], check=True, capture_output=True).stdout
        return Image.open(io.BytesIO(png))


def _pixels(image):
    image = image.convert("RGBA")
    return Pixels(image.width, image.height, image.tobytes())


def read(path):
    """The pixels of the picture in `path`; "file.ico[N]" is the icon's image N."""
    frame = re.fullmatch(r"(.*)\[(\d+)\]", path)
    if frame:
        with Image.open(frame.group(1)) as icon:
            # Pillow lists an icon's images largest first; N counts them as the file stores them.
            stored = sorted(range(len(icon.ico.entry)), key=lambda i: icon.ico.entry[i]["offset"])
            return _pixels(icon.ico.frame(stored[int(frame.group(2))]))
    with _open(path) as image:
        return _pixels(image)


def decode(data):
    """The pixels of a picture held in memory (PNG, BMP...)."""
    with Image.open(io.BytesIO(data)) as image:
        return _pixels(image)


def to_png(path, png):
    """The picture in `path` (a BMP, say) stored as the PNG `png`, for people to look at."""
    with _open(path) as image:
        image.save(png, "PNG")


def save(pixels, png, box=None):
    """`pixels` (or the part of them in box: left, top, width, height) stored as the PNG `png`;
    returns what was stored."""
    image = Image.frombytes("RGBA", (pixels.width, pixels.height), pixels.rgba)
    if box:
        x, y, w, h = box
        image = image.crop((x, y, x + w, y + h))
    image.save(png, "PNG")
    return _pixels(image)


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
