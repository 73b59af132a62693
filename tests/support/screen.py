# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What every driver of the programs shares, whichever back end it drives: a private X
server, the pixels of a screenshot, the checks of what a window shows, and the case table.

Used by the end-to-end tests (tests/e2e), the Wine harness (tests/windows), the page tests
(tests/web), the benchmarks (bench) and the clean-root test (tests/cleanroot)."""

import collections
import json
import os
import subprocess

from . import pixels as _pixels
from .runner import DEADLINE, Failure, check, stop, wait_for  # noqa: F401 (the drivers' own)

CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cases", "cases.json")



def cases(program):
    """The shared end-to-end cases of `program` ("numerel" or "pictavo")."""
    with open(CASES, encoding="utf-8") as f:
        return json.load(f)[program]


def case_programs():
    """The programs the case table has cases for."""
    with open(CASES, encoding="utf-8") as f:
        return [key for key in json.load(f) if key != "about"]


def shown(text, separator):
    """A result of the table as a window with `separator` shows it."""
    return text.replace(".", separator)


def start_xvfb(black_root=False, size=(1024, 768)):
    """A private Xvfb on a display of its own choosing; returns the process and the display.
    With a black root an unpainted window reads as one uniform colour."""
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % size, "-nolisten", "tcp",
                             *(["-br"] if black_root else [])],
                            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        raise RuntimeError("Xvfb gave no display")
    return xvfb, ":" + number


def pixels(path):
    """The picture's pixels, (r, g, b) by (x, y)."""
    return _pixels.read(path)


def scaled(values, dpi):
    """The case table's pixels, given at 96 dpi, at `dpi`: rounded as Windows' MulDiv rounds."""
    return tuple((v * dpi + 48) // 96 for v in values)


def screenshot_failures(program, shown_pixels, dpi=96):
    """What the client area must show by the case table: Numerel's background, title and
    line; Pictavo's two pictures filling their boxes; at `dpi`, where the table's pixels
    (at 96) scale with it. Returns the failures."""
    expected = cases(program)["screenshot"]
    failures = []
    if "background" in expected:
        colour = tuple(expected["background"]["colour"])
        for point in (scaled(p, dpi) for p in expected["background"]["at"]):
            if shown_pixels[point] != colour:
                failures.append("no background %s at %s: %s" % (colour, point, shown_pixels[point]))
    if "title" in expected:
        colour, (x, y, w, h) = tuple(expected["title"]["colour"]), scaled(expected["title"]["box"], dpi)
        ink = sum(1 for (px, py), p in shown_pixels.items() if x <= px < x + w and y <= py < y + h and p == colour)
        if ink < expected["title"]["at_least"] * dpi * dpi // (96 * 96):
            failures.append("no title in %s: %d pixels of %s" % ((x, y, w, h), ink, colour))
    if "line" in expected:
        colour = tuple(expected["line"]["colour"])
        for point in (scaled(p, dpi) for p in expected["line"]["at"]):
            if shown_pixels[point] != colour:
                failures.append("no line at %s: %s" % (point, shown_pixels[point]))
    if "pictures" in expected:
        boxes = [scaled(b, dpi) for b in expected["pictures"]["boxes"]]
        failures += picture_failures(shown_pixels, [("a picture at %s" % (b,), True, b) for b in boxes],
                                     shown_pixels[(2, 2)])
    return failures


def picture_failures(shown_pixels, pictures, background):
    """Each of `pictures`, (name, shown, box), filling its box where it is shown and its box
    left as the window's `background` where it is hidden: judged at the box's four corners
    and its middle. Returns the failures."""
    failures = []
    for name, shown, (x, y, w, h) in pictures:
        corners = [(x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1), (x + w // 2, y + h // 2)]
        covered = [shown_pixels[c] != background for c in corners]
        if shown and not all(covered):
            failures.append("%s is shown but does not fill its box" % name)
        if not shown and any(covered):
            failures.append("%s is hidden but its box is painted" % name)
    return failures


def ink(shown_pixels, box, background):
    """The bounding box (left, top, right, bottom) of what is not background inside a
    bordered box, and the rows it covers; (None, set()) when nothing is."""
    x, y, w, h = box
    points = [(px, py) for px in range(x + 1, x + w - 1) for py in range(y + 1, y + h - 1)
              if shown_pixels[(px, py)] != background]
    if not points:
        return None, set()
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return (min(xs), min(ys), max(xs), max(ys)), set(ys)


def caption_failures(shown_pixels, box, background, what, spans=False):
    """A caption painted whole: on one band of rows, clear of its box's border and, when
    `spans`, drawn across most of the box. Returns the failures."""
    x, y, w, h = box
    bounds, rows = ink(shown_pixels, box, background)
    if bounds is None:
        return [what + ": nothing painted"]
    left, top, right, bottom = bounds
    where = "%s: ink %d..%d x %d..%d in %s" % (what, left, right, top, bottom, box)
    failures = []
    # Clear of the border: at least one background pixel between it and the ink.
    if not (left >= x + 2 and right <= x + w - 3 and top >= y + 2 and bottom <= y + h - 3):
        failures.append(where + " touches the border")
    if any(r not in rows for r in range(top, bottom + 1)):
        failures.append(where + " is on more than one line")
    if spans and right - left + 1 < 0.85 * (w - 2):
        failures.append(where + " does not span the label")
    return failures


def luminance(colour):
    """WCAG's relative luminance of an sRGB colour (r, g, b), 0 to 1."""
    def linear(value):
        v = value / 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(c) for c in colour[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    """WCAG's contrast ratio of two colours, 1 to 21."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def ink_contrast(shown_pixels, box, inset=2):
    """Inside a framed box (left, top, width, height), `inset` pixels in from its edge: the
    colour most of it shows, which its text stands on; the ink that stands out from that the
    most, the core of a stroke; and their contrast ratio (1 when nothing is drawn)."""
    x, y, w, h = box
    inside = [shown_pixels[(px, py)] for px in range(x + inset, x + w - inset) for py in range(y + inset, y + h - inset)]
    background = collections.Counter(inside).most_common(1)[0][0]
    ink = max(inside, key=lambda c: contrast(c, background))
    return background, ink, contrast(ink, background)


def _dotted(points):
    """The most dots in one dotted run of `points`, a row's or a column's ink positions: every
    other pixel inked, none between."""
    ink = set(points)
    best = 0
    for start in sorted(ink):
        if start - 2 in ink:
            continue
        end = start
        while end + 2 in ink and end + 1 not in ink:
            end += 2
        best = max(best, (end - start) // 2 + 1)
    return best


def colour_rows(shown_pixels, box, colour):
    """The first and last row inside `box` with a pixel of `colour`, or None: how tall a text
    drawn in that colour is."""
    x, y, w, h = box
    rows = [py for py in range(y, y + h) if any(shown_pixels[(px, py)] == colour for px in range(x, x + w))]
    return (rows[0], rows[-1]) if rows else None


def focused_caption(shown_pixels, box):
    """A focused push button's focus rectangle and the ink of the caption inside it, each as
    (left, top, right, bottom), and the caption's ink outside the rectangle but inside the
    button's edges; None when the button `box` shows no focus rectangle or no caption."""
    x, y, w, h = box
    face, _ = collections.Counter(shown_pixels[(px, py)] for px in range(x + 3, x + w - 3)
                                  for py in range(y + 3, y + h - 3)).most_common(1)[0]
    # Ink: what stands out from the face as text must, dark on light or light on dark.
    inked = {(px, py) for px in range(x + 1, x + w - 1) for py in range(y + 1, y + h - 1)
              if contrast(face, shown_pixels[(px, py)]) >= 3}
    # A focus line's dots run along most of its side.
    rows = [py for py in range(y + 1, y + h - 1) if _dotted([px for px, qy in inked if qy == py]) >= (w - 8) // 3]
    columns = [px for px in range(x + 1, x + w - 1) if _dotted([py for qx, py in inked if qx == px]) >= (h - 8) // 3]
    if len(rows) < 2 or len(columns) < 2:
        return None
    top, bottom, left, right = rows[0], rows[-1], columns[0], columns[-1]
    inside = [(px, py) for px, py in inked if left < px < right and top < py < bottom]
    if not inside:
        return None
    xs, ys = [p[0] for p in inside], [p[1] for p in inside]
    # Between the focus rectangle and the border only the button's own edges may be drawn.
    outside = [(px, py) for px, py in inked if (px < left or px > right or py < top or py > bottom)
               and x + 2 < px < x + w - 3 and y + 2 < py < y + h - 3]
    return (left, top, right, bottom), (min(xs), min(ys), max(xs), max(ys)), outside


def focused_caption_failures(shown_pixels, box, what):
    """A focused push button's caption clear of its focus rectangle: the rectangle's dotted
    lines found in the button `box`, the caption's ink inside it with background between the
    two on every side, and no ink between the rectangle and the border (where letters that
    cross the rectangle would show). Returns the failures."""
    found = focused_caption(shown_pixels, box)
    if found is None:
        return [what + ": no focus rectangle with a caption in it in %s" % (box,)]
    (left, top, right, bottom), ink, outside = found
    where = "%s: caption ink %d..%d x %d..%d, focus rectangle %d..%d x %d..%d" % (
        what, ink[0], ink[2], ink[1], ink[3], left, right, top, bottom)
    failures = []
    if ink[0] - left < 2 or right - ink[2] < 2 or ink[1] - top < 2 or bottom - ink[3] < 2:
        failures.append(where + ": the caption meets its focus rectangle")
    if outside:
        failures.append(where + ": %d pixels of ink outside the focus rectangle" % len(outside))
    return failures


def put_in_readme(readme, section, table):
    """Replaces what stands between the README's markers `<!-- SECTION: begin -->` and
    `<!-- SECTION: end -->` with `table`; a README without them is left alone. The benchmarks
    and the clean-root test write their figures into README.md so."""
    begin, end = "<!-- %s: begin -->" % section, "<!-- %s: end -->" % section
    with open(readme) as f:
        text = f.read()
    if begin in text and end in text:
        text = text[:text.index(begin) + len(begin)] + "\n" + table + "\n" + text[text.index(end):]
        with open(readme, "w") as f:
            f.write(text)
