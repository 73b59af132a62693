# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The web zip: the page of each program the build's programs.json lists, as a single file,
each working when opened from file:// with no server, as after a double click.

    package_web.py ZIP PROGRAMS.json
"""

import gzip
import os
import shutil
import sys
import tempfile
import zipfile

from support import programs
from support.browser import check, wait_for
from support.page import run
from support.screen import cases


NUMEREL_GZIPPED = 150 * 1024


def numerel(page):
    for box, text in (("Text1", "12"), ("Text2", "5")):
        page.click(box)
        page.browser.type(text)
    page.set_caption_marker("Label3")
    page.click("Command3")
    check(wait_for("12 - 5", lambda: page.changed("Label3")) == "7", "12 - 5 is not 7 in the single file")
    page.browser.key("Escape")
    page.ended()


def pictavo(page):
    page.click("Command6")
    wait_for("both pictures", lambda: page.visible("Image1") and page.visible("Image2"))
    page.click("Command5")
    page.ended()


# What each page is used for once opened.
SCENARIOS = {"numerel": numerel, "pictavo": pictavo}


def main():
    targets = programs.targets(sys.argv[2])
    pages = [target + ".html" for target in targets]
    missing = [target for target in targets if target not in SCENARIOS]
    if missing:
        print("FAIL: no scenario for the single-file page of", missing)
        return 1
    folder = tempfile.mkdtemp(prefix="web-package-")
    try:
        with zipfile.ZipFile(sys.argv[1]) as archive:
            names = sorted(archive.namelist())
            if names != sorted(["CC-BY-4.0.txt", "CREDITS.txt", "GPL-2.0-or-later.txt", "LICENSE.txt", "README.txt",
                                *pages]):
                print("FAIL: the zip holds", names)
                return 1
            # Unpacked onto a web host, the pages are read by a server running as someone else.
            private = [i.filename for i in archive.infolist() if (i.external_attr >> 16) & 0o444 != 0o444]
            if private:
                print("FAIL: unzip would make these readable by their owner only:", private)
                return 1
            archive.extractall(folder)
        for name in pages:
            with open(os.path.join(folder, name), encoding="utf-8") as f:
                text = f.read()
            if ".wasm\"" in text or "src=\"" + name[:-5] + ".js" in text:
                print("FAIL: %s loads another file" % name)
                return 1
        # Numerel whole, its fonts, code and program in one page, stays a small download.
        with open(os.path.join(folder, "numerel.html"), "rb") as f:
            size = len(gzip.compress(f.read(), 9))
        if size > NUMEREL_GZIPPED:
            print("FAIL: numerel.html is %d bytes gzipped, more than %d" % (size, NUMEREL_GZIPPED))
            return 1
        for target in targets:
            width, height = cases(target)["client"]
            status = run(None, os.path.join(folder, target + ".html"), (0, 0, width, height), SCENARIOS[target])
            if status:
                return status
        return 0
    finally:
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
