# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window written into the page, before and after the program takes it over, in headless
Chromium. The test holds the program's code back (DevTools Fetch) until it lets it go.

    takeover: the window shows, focused, before the code has loaded; once the program runs, no
              control's box has moved and not a pixel has changed; and it is the window the
              program builds itself on a page that has none written into it, element for
              element and pixel for pixel.
    early:    what a person does before the program runs (clicks, typing, the window's keys)
              is done once it runs, in order.

    prerendered_web.py PAGES SHOTS SCENARIO PROGRAM
"""

import os
import sys

from support.page import Page
from support.browser import RUNNING, WINDOW, Browser, Server, check, wait_for
from support.runner import verdict

# Every control's and caption's border box, every computed style and every attribute but the
# markup's own (a text box's value attribute is its value; a
# picture's source is its decoded bytes, set once the window has painted).
SHOWN = """(() => {
  const box = e => (r => [r.left, r.top, r.width, r.height])(e.getBoundingClientRect());
  const styles = e => (s => Object.fromEntries([...s].map(p => [p, s.getPropertyValue(p)])))(getComputedStyle(e));
  const form = document.querySelector('.frame-form');
  const shown = {form: {box: box(form), style: styles(form)}};
  for (const e of form.querySelectorAll('[data-name]')) {
    const caption = e.querySelector('.frame-caption');
    shown[e.dataset.name] = {
      tag: e.tagName, box: box(e), style: styles(e), value: e.value === undefined ? null : e.value,
      attributes: Object.fromEntries([...e.attributes].filter(a => !['style', 'value', 'src'].includes(a.name))
                                      .map(a => [a.name, a.value])),
      caption: caption && {box: box(caption), style: styles(caption), text: caption.textContent}};
  }
  return shown;
})()"""

# Takes the first window out of the page as it is parsed, so the program builds its own.
UNWRITTEN = """new MutationObserver((changes, observer) => {
  const form = document.querySelector('.frame-form');
  if (form) { form.remove(); observer.disconnect(); }
}).observe(document, {childList: true, subtree: true});"""


FIRST_FOCUS = {"numerel": "Command1", "pictavo": "Command1"}


class Held:
    """The page's .wasm held back from the moment the page is asked for, until released."""

    def __init__(self, browser):
        self.browser = browser
        self.continued = set()
        browser.send("Fetch.enable", patterns=[{"urlPattern": "*.wasm", "requestStage": "Request"}])

    def release(self):
        def let_go():
            self.browser.pump()
            for event in self.browser.events:
                if event["method"] == "Fetch.requestPaused" and event["params"]["requestId"] not in self.continued:
                    self.continued.add(event["params"]["requestId"])
                    self.browser.send("Fetch.continueRequest", requestId=event["params"]["requestId"])
            return self.browser.evaluate(RUNNING)
        wait_for("the program to run", let_go)


def window_shot(browser, path):
    form = tuple(round(v) for v in browser.rect(".frame-form"))
    return browser.screenshot(path, form)


def differences(before, after, where=""):
    """Where two SHOWN records differ, as readable lines."""
    if isinstance(before, dict) and isinstance(after, dict):
        found = []
        for key in sorted(set(before) | set(after)):
            found += differences(before.get(key), after.get(key), where + "/" + key)
        return found
    return [] if before == after else ["%s: %r, then %r" % (where, before, after)]


def same_pixels(first, second):
    return (first.width, first.height) == (second.width, second.height) and all(
        first[p] == second[p] for p in first.points((0, 0, first.width, first.height)))


def no_problems(browser):
    problems = browser.problems()
    check(not problems, "the page logged: %s" % problems)


def takeover(server, shots, program):
    def written(browser):
        held = Held(browser)
        browser.open(server.url(program + ".html"), ready=WINDOW)
        browser.evaluate("document.fonts.ready.then(() => true)")
        check(not browser.evaluate(RUNNING), "the program ran while its code was held back")
        check(browser.focused() == FIRST_FOCUS[program], "the window shows with the focus on %r"
              % browser.focused())
        before, painted = browser.evaluate(SHOWN), window_shot(browser, os.path.join(shots, program + "-written.png"))
        held.release()
        browser.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))).then(() => true)")
        after, running = browser.evaluate(SHOWN), window_shot(browser, os.path.join(shots, program + "-taken.png"))
        changed = differences(before, after)
        check(not changed, "the window changed as the program took it over: %s" % changed[:8])
        check(same_pixels(painted, running), "the running window is not the painted one, pixel for pixel")
        no_problems(browser)
        return after, running

    def built(browser):
        browser.send("Page.addScriptToEvaluateOnNewDocument", source=UNWRITTEN)
        browser.open(server.url(program + ".html"))
        browser.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done))).then(() => true)")
        shown = browser.evaluate(SHOWN), window_shot(browser, os.path.join(shots, program + "-built.png"))
        no_problems(browser)
        return shown

    results = []
    for steps in (written, built):
        status = verdict(lambda browser: results.append(steps(browser)), Browser)
        if status:
            return status
    (taken, taken_pixels), (own, own_pixels) = results

    def compare(_):
        changed = differences(own, taken)
        check(not changed, "the written window is not the one the program builds: %s" % changed[:8])
        check(same_pixels(own_pixels, taken_pixels), "the written window is not drawn as the program's own")
    return verdict(compare, lambda: None)


# Each case in a fresh browser: what is done before the code has loaded, then what shows once
# the program runs. Buttons and boxes by their description's names.
EARLY = [
    ("typed into each box, then a click", [("click", "Text1"), ("type", "2"), ("click", "Text2"), ("type", "3"),
                                          ("click", "Command1")], {"Text1": "2", "Text2": "3", "Label3": "5"}),
    ("Tab waits, and what is typed after it", [("click", "Text1"), ("type", "12"), ("key", "Tab"), ("type", "5"),
                                               ("click", "Command3")], {"Text2": "5", "Label3": "7"}),
    ("Backspace after a key that waits", [("click", "Text1"), ("type", "2"), ("key", "Tab"), ("type", "50"),
                                          ("key", "Backspace"), ("click", "Command4")], {"Text2": "5", "Label3": "10"}),
    ("a click twice", [("click", "Text1"), ("type", "2"), ("click", "Text2"), ("type", "3"), ("click", "Command3"),
                       ("click", "Text2"), ("type", "0"), ("click", "Command4")], {"Text2": "30", "Label3": "60"}),
    ("an error's box takes the Esc after its click", [("click", "Text1"), ("type", "12"), ("click", "Text2"),
                                                     ("type", "0"), ("click", "Command2"), ("key", "Escape")],
     {"dialog": False, "focus": "Command2", "Label3": ""}),
    ("Esc ends the program", [("click", "Text1"), ("type", "1"), ("key", "Escape")], {"ended": True}),
]


def early(server, shots):
    failures = 0
    for what, actions, expected in EARLY:
        def steps(browser):
            held = Held(browser)
            browser.open(server.url("numerel.html"), ready=WINDOW)
            page = Page(browser, None)
            for action, argument in actions:
                if action == "click":
                    page.click(argument)
                elif action == "type":
                    browser.type(argument)
                else:
                    browser.key(argument)
            check(not browser.evaluate(RUNNING), "the program ran while its code was held back")
            check(page.caption("Label3") == "", "a result shows before the program runs")
            held.release()
            if expected.get("ended"):
                page.ended()
            for name, shows in expected.items():
                if name == "dialog":
                    check(page.dialog_open() == shows, "the error box is %s" % ("shut" if shows else "open"))
                elif name == "focus":
                    check(page.focused() == shows, "the focus is on %r, not %s" % (page.focused(), shows))
                elif name.startswith("Text"):
                    check(page.value(name) == shows, "%s reads %r, not %r" % (name, page.value(name), shows))
                elif name.startswith("Label"):
                    if shows:
                        wait_for("%s to read %r" % (name, shows), lambda: page.caption(name) == shows)
                    check(page.caption(name) == shows, "%s reads %r, not %r" % (name, page.caption(name), shows))
            no_problems(browser)
        print(what + ":", end=" ")
        failures += verdict(steps, Browser)
    return 1 if failures else 0


def main():
    pages, shots, scenario, program = sys.argv[1:5]
    os.makedirs(shots, exist_ok=True)
    server = Server(pages)
    try:
        return takeover(server, shots, program) if scenario == "takeover" else early(server, shots)
    finally:
        server.close()


if __name__ == "__main__":
    sys.exit(main())
