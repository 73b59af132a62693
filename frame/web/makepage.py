# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a program's page template: page.html with the program's name and its web fonts.

Each font is cut down (fontTools, WOFF2) to the characters the window's plan says its texts
may show (frame/planjson.h), and goes into the page itself, so the page needs no other file
and shows the same faces wherever it is opened. A page without a plan (its window cannot be
built) says only why, in ASCII.

    makepage.py --template page.html --out page.html --program Numerel --plan numerel_plan.json \
        --font /usr/share/fonts/.../DejaVuSans-Bold.ttf:"DejaVu Sans":700:normal ...
"""

import argparse
import base64
import json
import os
import subprocess
import tempfile


def plan_characters(plan):
    if not plan:
        return "".join(chr(c) for c in range(0x20, 0x7F))
    with open(plan, encoding="ascii") as f:
        return json.load(f)["characters"]


def subset(font, text, scratch):
    text_file = os.path.join(scratch, "text.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text)
    out = os.path.join(scratch, "font.woff2")
    subprocess.run(["pyftsubset", font, "--text-file=" + text_file, "--flavor=woff2", "--no-hinting",
                    "--output-file=" + out], check=True, stderr=subprocess.DEVNULL)
    with open(out, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--plan", help="the window's plan as JSON, as <program>_plan prints it")
    parser.add_argument("--font", action="append", default=[], help="file:family:weight:style")
    parser.add_argument("--icon", help="the program's icon as a PNG; none: an empty one")
    parser.add_argument("--preload", help="the program's .wasm beside the page, fetched as the head is read")
    args = parser.parse_args()

    # No line gap: a line is ascent and descent high, with the text at its top, as the
    # desktop back ends lay out a label.
    text = plan_characters(args.plan)
    faces = []
    with tempfile.TemporaryDirectory() as scratch:
        for font in args.font:
            path, family, weight, style = font.split(":")
            data = base64.b64encode(subset(path, text, scratch)).decode("ascii")
            faces.append('@font-face { font-family: "%s"; font-weight: %s; font-style: %s; '
                         'line-gap-override: 0%%; font-display: block; src: url(data:font/woff2;base64,%s) format("woff2"); }'
                         % (family, weight, style, data))
    with open(args.template, encoding="utf-8") as f:
        page = f.read()
    icon = "data:,"  # an icon of its own, so the browser asks the server for none
    if args.icon:
        with open(args.icon, "rb") as f:
            icon = "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")
    # The script asks for the program's code only once it runs; asked for here, it is read
    # (on a reload, from the cache) while the page is parsed. The script's fetch is a CORS
    # request with same-origin credentials, which is what "crossorigin" asks for, so the
    # browser hands it this response.
    preload = ""
    if args.preload:
        # A page opened as a file cannot fetch it: the page then says so (prerun.js).
        preload = ('<link rel="preload" href="%s" as="fetch" type="application/wasm" crossorigin'
                   ' onerror="document.documentElement.classList.add(\'frame-not-loaded\')">\n' % args.preload)
    page = (page.replace("@ICON@", icon).replace("@PRELOAD@", preload).replace("@PROGRAM@", args.program)
            .replace("@FONT_FACES@", "\n".join(faces)))
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
