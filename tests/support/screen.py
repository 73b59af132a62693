# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What every driver of the programs shares, whichever back end it drives: a private X
server, the pixels of a screenshot, the checks of what a window shows, and the case table.

Used by the end-to-end tests (tests/e2e), the Wine harness (tests/windows) and the
benchmarks (bench); each puts this folder on sys.path."""

import collections
import json
import os
import subprocess
import time

CASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cases", "cases.json")


DEADLINE = 20.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, deadline=DEADLINE, interval=0.05):
    """The first true value `probe` returns, polled every `interval` seconds; Failure after
    `deadline` seconds."""
    end = time.monotonic() + deadline
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def stop(*processes):
    """Ends each process that is still running: SIGTERM, then SIGKILL after five seconds."""
    for process in processes:
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


def cases(program):
    """The shared end-to-end cases of `program` ("numerel" or "pictavo")."""
    with open(CASES, encoding="utf-8") as f:
        return json.load(f)[program]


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
    """The picture's pixels as {(x, y): (r, g, b)}."""
    width, height = map(int, subprocess.run(["identify", "-format", "%w %h", path], check=True, text=True,
                                            capture_output=True).stdout.split())
    raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    return {(i % width, i // width): tuple(raw[3 * i:3 * i + 3]) for i in range(width * height)}


def screenshot_failures(program, shown_pixels):
    """What the client area must show by the case table: Numerel's background, title and
    line; Pictavo's two pictures filling their boxes. Returns the failures."""
    expected = cases(program)["screenshot"]
    failures = []
    if "background" in expected:
        colour = tuple(expected["background"]["colour"])
        for point in map(tuple, expected["background"]["at"]):
            if shown_pixels[point] != colour:
                failures.append("no background %s at %s: %s" % (colour, point, shown_pixels[point]))
    if "title" in expected:
        colour, (x, y, w, h) = tuple(expected["title"]["colour"]), expected["title"]["box"]
        ink = sum(1 for (px, py), p in shown_pixels.items() if x <= px < x + w and y <= py < y + h and p == colour)
        if ink < expected["title"]["at_least"]:
            failures.append("no title in %s: %d pixels of %s" % ((x, y, w, h), ink, colour))
    if "line" in expected:
        colour = tuple(expected["line"]["colour"])
        for point in map(tuple, expected["line"]["at"]):
            if shown_pixels[point] != colour:
                failures.append("no line at %s: %s" % (point, shown_pixels[point]))
    if "pictures" in expected:
        background = shown_pixels[(2, 2)]
        for x, y, w, h in expected["pictures"]["boxes"]:
            corners = [(x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1), (x + w // 2, y + h // 2)]
            if any(shown_pixels[c] == background for c in corners):
                failures.append("a picture does not fill its box %s" % ((x, y, w, h),))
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
