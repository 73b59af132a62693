# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A handler that reads a text box and sets a caption after it has ended the program: it runs
to its end on the whole window, and then the page ends, with nothing logged.

    endthenread_web.py PAGES
"""

import sys

from support.browser import check, wait_for
from support.page import run


def scenario(page):
    page.click("Text1")
    page.browser.type("12")
    wait_for("Text1 to read 12", lambda: page.value("Text1") == "12")
    # Held on to, so that what the handler did is seen once the window has gone.
    page.evaluate("window.heldLabel = %s, true" % page.element("Label1"))
    page.click("Command1")
    page.ended()
    shown = page.evaluate("heldLabel.textContent")
    check(shown == "12", "after the end the handler set the caption to %r, not the text it read" % shown)


def main():
    return run(sys.argv[1], "endthenread.html", (0, 0, 267, 200), scenario)


if __name__ == "__main__":
    sys.exit(main())
