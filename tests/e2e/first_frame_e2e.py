# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""first_frame_e2e.py FIRSTPAINT PROGRAM REFERENCE SHOTS ICON.xpm... [--update]

The first frame the program puts on the screen, as the benchmark's poll catches it, and the
window once it has settled, are both pixel for pixel the stored reference: work moved off
the start-up path may change when the window appears, never what it shows. Any differing
pixel fails. The icon the window gives the desktop holds exactly the images of the XPM
sources named. --update stores the current first frame as the new reference (only for a
deliberate change of the window).
"""

import os
import shutil
import subprocess
import sys

from support import pixels as picture
from support.desktop import Desktop, Failure, Reader, check, window_icon
from support.runner import verdict


def rgb(path):
    """The picture's size and its pixels as packed RGB bytes."""
    shown = picture.read(path)
    return (shown.width, shown.height), shown.rgb()


def argb(path):
    """The picture as (width, height, 0xAARRGGBB pixels), transparent pixels 0, as in _NET_WM_ICON."""
    shown = picture.read(path)
    raw = shown.rgba
    pixels = tuple(raw[i + 3] << 24 | raw[i] << 16 | raw[i + 1] << 8 | raw[i + 2] if raw[i + 3] else 0
                   for i in range(0, len(raw), 4))
    return shown.width, shown.height, pixels


def compare(what, path, reference):
    (width, height), pixels = rgb(path)
    reference_size, expected = rgb(reference)
    check((width, height) == reference_size, "%s is %dx%d, the reference %dx%d" % (what, width, height, *reference_size))
    differing = [i // 3 for i in range(0, len(pixels), 3) if pixels[i:i + 3] != expected[i:i + 3]]
    if differing:
        xs = [i % width for i in differing]
        ys = [i // width for i in differing]
        raise Failure("%s differs from %s in %d pixels, within x %d..%d, y %d..%d (kept as %s)" % (
            what, os.path.basename(reference), len(differing), min(xs), max(xs), min(ys), max(ys), path))


def main():
    firstpaint, program, reference, shots = sys.argv[1:5]
    icons = [a for a in sys.argv[5:] if a != "--update"]
    update = "--update" in sys.argv[5:]
    name = os.path.basename(program)

    def steps(desktop):
        frame = os.path.join(desktop.runtime, "first-frame.ppm")
        subprocess.run([firstpaint, "--frame", frame, program], env=desktop.env, check=True,
                       stdout=subprocess.DEVNULL)
        kept = os.path.join(shots, name + "-first-frame.png")
        picture.to_png(frame, kept)
        if update:
            shutil.copyfile(kept, reference)
            print("stored", reference)
            return
        compare("the first painted frame", kept, reference)

        # The same window once it is up and answering a screen reader.
        desktop.start(program)
        Reader(name.capitalize())
        compare("the settled window", desktop.screenshot(name + "-settled"), reference)

        shown = {(w, h, tuple(p)) for w, h, p in window_icon(desktop.env["DISPLAY"], int(desktop.window))}
        expected = {argb(icon) for icon in icons}
        check(shown == expected, "the window's icon holds %s, not the images of %s" % (
            sorted((w, h) for w, h, _ in shown), ", ".join(os.path.basename(i) for i in icons)))

    return verdict(steps, lambda: Desktop(shots))


if __name__ == "__main__":
    sys.exit(main())
