# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a program's web app manifest, which lets a browser install its page as an app of its
own: the program's name, its icons, the page it starts on and the project's version.

    makemanifest.py --out numerel.webmanifest --program Numerel --version 1.00 --page numerel.html \
        --icon icons/numerel-16.png:16 --icon icons/numerel-32.png:32 --icon icons/numerel-512.png:512
"""

import argparse
import json

# What shows while the page loads, and around an installed app's window: the page's own
# background and the title bar's blue (page.html).
BACKGROUND = "#68707a"
THEME = "#000080"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--page", required=True, help="the program's page, beside the manifest")
    parser.add_argument("--icon", action="append", default=[], help="path beside the manifest:size in pixels")
    args = parser.parse_args()
    icons = []
    for icon in args.icon:
        path, size = icon.rsplit(":", 1)
        icons.append({"src": path, "sizes": "%sx%s" % (size, size), "type": "image/png", "purpose": "any"})
    manifest = {
        "name": args.program,
        "short_name": args.program,
        "id": args.page,
        "start_url": args.page,
        "scope": "./",
        "display": "standalone",
        "lang": "ru",
        "dir": "ltr",
        "background_color": BACKGROUND,
        "theme_color": THEME,
        "icons": icons,
        "version": args.version,
    }
    with open(args.out, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=2, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
