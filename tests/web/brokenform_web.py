# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A page whose window cannot be built says why, on the page and in the console, and shows
no window.

    brokenform_web.py PAGES
"""

import sys

from support.browser import Browser, Server, check, wait_for
from support.runner import verdict

WHY = "Broken: the window cannot be built: two clicks bound to Command1"


def main():
    server = Server(sys.argv[1])

    def steps(browser):
        browser.open(server.url("brokenform.html"), ready="(e => e !== null && !e.hidden)(document.getElementById('frame-build-error'))")
        shown = browser.evaluate("document.getElementById('frame-build-error').textContent")
        # The frame's own wording, and nothing of the page's around it.
        check(shown == WHY, "the page says %r" % shown)
        check(browser.evaluate("document.querySelector('.frame-form') === null ||"
                               " document.querySelector('.frame-form').style.visibility === 'hidden'"),
              "a window shows")
        wait_for("the console error", lambda: WHY in browser.console("error"))

    return verdict(steps, Browser, server.close)


if __name__ == "__main__":
    sys.exit(main())
