# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""One of the programs' pages in a fresh headless Chromium, its controls found by their
description's names, and the end of each scenario: no console error or warning."""

import json
import os

from support.browser import Browser, Server, check, wait_for
from support.runner import verdict

ENDED = "Программа завершена. Чтобы запустить её снова, обновите страницу."


def control(name):
    return '[data-name="%s"]' % name


class Page:
    """`clip` is the box of the window's client area its pictures are taken of, in the client
    area's pixels; `self.clip` is where that lies on the page, below the window's title bar."""

    def __init__(self, browser, clip):
        self.browser = browser
        self.area = clip
        self.origin = self.client_origin()
        self.clip = clip and (self.origin[0] + clip[0], self.origin[1] + clip[1], clip[2], clip[3])
        # Counts each control's caption changes, so a wait sees a repeated result too.
        self.evaluate("""(() => { window.frameChanges = {};
            for (const e of document.querySelectorAll('[data-name]')) {
                frameChanges[e.dataset.name] = 0;
                new MutationObserver(() => ++frameChanges[e.dataset.name])
                    .observe(e, {childList: true, characterData: true, subtree: true});
            } })()""")
        self.markers = {}
        # The description's name of each control, by what a screen reader calls it: a button by
        # its caption, a text box by its label, a result by its description, a picture by its
        # name. The shared case table names controls that way.
        self.names = self.evaluate("""(() => { const names = {};
            for (const e of document.querySelectorAll('[data-name]')) {
                const label = e.getAttribute('aria-labelledby');
                if (e.tagName === 'BUTTON') names[e.textContent] = e.dataset.name;
                else if (e.tagName === 'INPUT' && label)
                    names[document.getElementById(label).textContent] = e.dataset.name;
                else if (e.hasAttribute('aria-description')) names[e.getAttribute('aria-description')] = e.dataset.name;
                else if (e.tagName === 'IMG' && e.alt) names[e.alt] = e.dataset.name;
            }
            return names; })()""")

    def named(self, name):
        """The description's name of the control a screen reader calls `name`."""
        check(name in self.names, "no control called %r on the page: %s" % (name, sorted(self.names)))
        return self.names[name]

    def evaluate(self, expression):
        return self.browser.evaluate(expression)

    def element(self, name):
        return "document.querySelector(%s)" % json.dumps(control(name))

    def click(self, name):
        self.browser.click(control(name))

    def client_origin(self):
        """Where the window's client area starts on the page."""
        left, top, _, _ = self.browser.rect(".frame-form")
        return round(left), round(top)

    def rect(self, name):
        """The control's border box in the client area's pixels, as in a picture of it."""
        left, top, width, height = self.browser.rect(control(name))
        return left - self.origin[0], top - self.origin[1], width, height

    def rect_of(self, selector):
        """The element's border box in whole CSS pixels, for a clip."""
        return tuple(round(v) for v in self.browser.rect(selector))

    def value(self, name):
        return self.evaluate(self.element(name) + ".value")

    def caption(self, name):
        return self.evaluate(self.element(name) + ".textContent")

    def visible(self, name):
        return self.evaluate("(e => !e.hidden && e.getClientRects().length > 0)(%s)" % self.element(name))

    def focused(self):
        return self.evaluate("document.activeElement.dataset.name || document.activeElement.tagName")

    def check_tab_cycle(self, table):
        """The focus starts where `table` says and Tab walks its cycle once round."""
        cycle = [self.named(n) for n in table["tab_cycle"]]
        check(self.focused() == self.named(table["start_focus"]), "the focus starts on %s" % self.focused())
        focus = [self.focused()]
        for _ in cycle:
            self.browser.key("Tab")
            focus.append(self.focused())
        check(focus == cycle + cycle[:1], "the focus went %s" % focus)
        return cycle

    def set_caption_marker(self, name):
        self.markers[name] = self.evaluate("frameChanges[%s]" % json.dumps(name))

    def changed(self, name):
        if self.evaluate("frameChanges[%s]" % json.dumps(name)) > self.markers[name]:
            return self.caption(name)
        return None

    def check_fits(self, name):
        """The caption lies on one line, inside the label's border."""
        fit = self.evaluate("""(e => { const r = document.createRange(); r.selectNodeContents(e);
            const lines = new Set([...r.getClientRects()].map(x => Math.round(x.top))).size;
            const t = r.getBoundingClientRect(), b = e.getBoundingClientRect();
            return [lines, t.left >= b.left + 1, t.right <= b.right - 1, t.top >= b.top,
                    t.bottom <= b.bottom]; })(%s)""" % self.element(name))
        check(fit == [1, True, True, True, True], "%s's caption %r does not fit on one line: %s"
              % (name, self.caption(name), fit))

    def check_own_faces(self, selector, what):
        """What the element shows is drawn in the page's own faces alone (its @font-face
        families, as the browser really used them), with no glyph from a fallback face."""
        own = set(self.evaluate("[...document.fonts].map(f => f.family.replace(/^\"|\"$/g, ''))"))
        fonts = self.browser.fonts(selector)
        check(fonts and all(custom and family in own for family, custom in fonts),
              "%s is drawn with %s, not only in the page's faces %s" % (what, fonts, sorted(own)))

    def dialog_open(self):
        return self.evaluate("(d => d !== null && d.open)(document.querySelector('dialog'))")

    def dialog(self):
        wait_for("the error dialog", self.dialog_open)
        return self.evaluate("[document.querySelector('dialog h1').textContent,"
                             " document.querySelector('dialog p').textContent]")

    def focus_in_dialog(self):
        return self.evaluate("document.activeElement.closest('dialog[open]') !== null")

    def running(self):
        return self.evaluate("document.querySelector('.frame-form') !== null &&"
                             " document.getElementById('frame-ended').hidden")

    def ended(self):
        wait_for("the program to end", lambda: not self.running())
        text = self.evaluate("(e => !e.hidden && e.textContent)(document.getElementById('frame-ended'))")
        check(text == ENDED, "the page says %r when the program has ended" % text)
        check(self.evaluate("document.querySelector('.frame-form') === null"), "the window is still there")


def run(pages, path, clip, scenario, lang="en-US", scale=1, reader=None):
    """Serves the pages (or, with pages None, opens path as a file:// page), opens one in a
    fresh browser (made with `reader`, one of browser.READER_SETTINGS), runs the scenario and
    then checks that the page logged no error or warning. Prints PASS or the failure; returns
    the exit status."""
    server = Server(pages) if pages else None

    def steps(browser):
        browser.open(server.url(path) if server else "file://" + os.path.abspath(path))
        scenario(Page(browser, clip))
        problems = browser.problems()
        check(not problems, "the page logged: %s" % problems)

    return verdict(steps, lambda: Browser(lang=lang, scale=scale, reader=reader),
                   *([server.close] if server else []))

