# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictavo's page in headless Chromium: the visibility table with real clicks, each picture
filling its box, the keyboard, Esc doing nothing, "Выход", and a picture that cannot be decoded.

    pictavo_web.py PAGES SHOTS SCENARIO [PAGE]
"""

import os
import sys

from support.page import run
from support.browser import check, wait_for
from support.screen import cases

TABLE = cases("pictavo")
WIDTH, HEIGHT = TABLE["client"]
BOXES = dict(zip(("Image1", "Image2"), (tuple(b) for b in TABLE["screenshot"]["pictures"]["boxes"])))


def decoded(page):
    return page.evaluate("[...document.querySelectorAll('.frame-form img')].every(i => i.complete && i.naturalWidth === 1024"
                         " && i.naturalHeight === 768)")


def shown(page):
    return page.visible("Image1"), page.visible("Image2")


def click_and_wait(page, button, expected):
    page.click(button)
    wait_for("%s to show %s" % (button, expected), lambda: shown(page) == expected)


def visibility_scenario(page, shots):
    hidden = tuple(page.visible(page.named(n)) for n in TABLE["hidden_at_start"])
    check(not any(hidden), "a picture shows at start: %s" % (hidden,))
    wait_for("both pictures decoded", lambda: decoded(page))
    for row in TABLE["visibility"]:
        expected = tuple(row["shown"][n] for n in ("Рисунок 1", "Рисунок 2"))
        click_and_wait(page, page.named(row["press"]), expected)
    check(page.running(), "the program ended")


def pixels_scenario(page, shots):
    background = (239, 239, 239)
    pixels = page.browser.screenshot(os.path.join(shots, "pictavo-web-start.png"), page.clip)
    for name, (x, y, w, h) in BOXES.items():
        check(pixels.count((x, y, w, h), lambda c: c != background) == 0, "%s shows at start" % name)
    click_and_wait(page, "Command6", (True, True))
    wait_for("both pictures decoded", lambda: decoded(page))
    pixels = page.browser.screenshot(os.path.join(shots, "pictavo-web.png"), page.clip)
    for name, (x, y, w, h) in BOXES.items():
        check(tuple(round(v) for v in page.rect(name)) == (x, y, w, h), "%s is at %s" % (name, page.rect(name)))
        # Stretched to fill its box: the corners and the centre are the picture, the
        # window's colour just outside.
        for point in ((x, y), (x + w - 1, y), (x, y + h - 1), (x + w - 1, y + h - 1), (x + w // 2, y + h // 2)):
            check(pixels[point] != background, "%s does not reach %s" % (name, point))
        check(pixels[(x - 1, y + 5)] == background, "%s spills left of its box" % name)
        check(pixels[(x + w, y + 5)] == background, "%s spills right of its box" % name)
        check(pixels[(x + 5, y + h)] == background, "%s spills below its box" % name)
    x, y, w, h = BOXES["Image2"]
    top, bottom = pixels[(x + w // 2, y + 2)], pixels[(x + w // 2, y + h - 3)]
    check(top[2] > top[0] + 40, "picture 2's top is not sky: %s" % (top,))
    check(bottom[1] > bottom[2], "picture 2's bottom is not meadow: %s" % (bottom,))
    tree = page.browser.accessibility()
    for name in ("Рисунок 1", "Рисунок 2"):
        check([n for n in tree if n[0] == "image" and n[1] == name], "no image named %r" % name)
    fonts = page.browser.fonts('[data-name="Command1"]')
    check(fonts and all(f == ("Liberation Serif", True) for f in fonts), "Command1 is drawn with %s" % fonts)
    fonts = page.browser.fonts('[data-name="Command5"]')
    check(fonts and all(f == ("Liberation Sans", True) for f in fonts), "Command5 is drawn with %s" % fonts)


def keyboard_scenario(page, shots):
    page.check_tab_cycle(TABLE)
    check(not TABLE["escape_ends"], "the table says Esc ends Pictavo")
    page.browser.key("Escape")
    check(page.running(), "Esc ended the program")
    page.browser.key("Tab")
    page.browser.key("Tab")  # Command3
    page.browser.key("Enter")
    wait_for("Enter on Показать Рисунок 2", lambda: shown(page) == (False, True))
    page.browser.key("Tab", shift=True)
    page.browser.key("Tab", shift=True)  # Command1
    page.browser.key(" ")
    wait_for("Space on Показать Рисунок 1", lambda: shown(page) == (True, True))
    for _ in range(4):
        page.browser.key("Tab")  # Command5, "Выход"
    check(page.focused() == "Command5", "the focus is on %s" % page.focused())
    page.browser.key("Enter")
    page.ended()


def early_show_scenario(page, shots):
    """A show that comes before the decode is done: the pictures appear once decoded, and a
    screen reader is told so then, not before. The test holds every decode back until it lets
    them go, and notes what the page's announcer says."""
    page.browser.send("Page.addScriptToEvaluateOnNewDocument", source="""
        const decode = HTMLImageElement.prototype.decode;
        const gate = new Promise(open => { window.frameOpenDecodes = open; });
        HTMLImageElement.prototype.decode = function () { return gate.then(() => decode.call(this)); };
        window.frameTold = [];
        new MutationObserver(() => document.querySelectorAll('.frame-announcer').forEach(region => {
            const text = region.textContent.trim();
            if (text && text !== frameTold[frameTold.length - 1]) frameTold.push(text);
        })).observe(document, {subtree: true, childList: true, characterData: true});""")
    page.browser.send("Page.reload")
    wait_for("the window", lambda: page.evaluate(
        "(f => f !== null && f.style.visibility === '')(document.querySelector('.frame-form'))"))
    wait_for("the decodes to start", lambda: page.evaluate(
        "[...document.querySelectorAll('.frame-form img')].every(i => i.src !== '')"))
    page.click("Command6")
    page.click("Command1")
    check(not page.dialog_open(), "a show before the decode is an error")
    check(shown(page) == (False, False), "a picture shows before it is decoded")
    check(page.evaluate("frameTold") == [], "told before it showed: %s" % page.evaluate("frameTold"))
    page.evaluate("frameOpenDecodes() || true")
    wait_for("both pictures to show once decoded", lambda: shown(page) == (True, True))
    told = wait_for("both to be told", lambda: (lambda t: len(t) == 2 and t)(page.evaluate("frameTold")))
    check(sorted(told) == ["Рисунок 1 показан", "Рисунок 2 показан"], "told %s" % told)
    # Decoding starts only after the window has painted.
    order = page.evaluate("[performance.getEntriesByName('first-contentful-paint')[0].startTime,"
                          " performance.getEntriesByName('frame-pictures-decoded')[0].startTime]")
    check(order[0] <= order[1], "the pictures were decoded before the window painted: %s" % order)
    # Hidden again before its decode ends, a picture stays hidden.
    page.browser.send("Page.reload")
    wait_for("the window", lambda: page.evaluate(
        "(f => f !== null && f.style.visibility === '')(document.querySelector('.frame-form'))"))
    page.click("Command6")
    page.click("Command2")
    page.evaluate("frameOpenDecodes() || true")
    wait_for("picture 2 to show once decoded", lambda: shown(page) == (False, True))
    wait_for("both decoded", lambda: decoded(page))
    check(shown(page) == (False, True), "picture 1 showed after it was hidden")
    told = page.evaluate("frameTold")
    check(told == ["Рисунок 1 убран", "Рисунок 2 показан"], "told %s" % told)


def faces_scenario(page, shots):
    """Each caption, and the text shown once the program has ended, is drawn in the page's
    own faces."""
    for name in page.evaluate("[...document.querySelectorAll('button[data-name]')].map(e => e.dataset.name)"):
        page.check_own_faces('[data-name="%s"]' % name, "%s's caption %r" % (name, page.caption(name)))
    page.click(page.named(TABLE["exit"]))
    page.ended()
    page.check_own_faces("#frame-ended", "the end text")


def exit_scenario(page, shots):
    page.click(page.named(TABLE["exit"]))
    page.ended()


def broken_scenario(page, shots):
    """Picture 1 cannot be decoded: showing it is error 481, and it stays hidden."""
    wait_for("picture 2 decoded", lambda: page.evaluate(
        "document.querySelector('[data-name=Image2]').naturalWidth === 1024"))
    page.click("Command6")
    title, text = page.dialog()
    check(title == "Pictavo", "the dialog is titled %r" % title)
    check(text == "Ошибка выполнения '481':\n\nНедопустимый рисунок", "the dialog says %r" % text)
    for part in ("dialog h1", "dialog p", "dialog button"):
        page.check_own_faces(part, part)
    page.browser.key("Escape")
    wait_for("the dialog to close", lambda: not page.dialog_open())
    check(shown(page) == (False, False), "after the error the pictures show %s" % (shown(page),))
    click_and_wait(page, "Command3", (False, True))
    page.click("Command1")
    page.dialog()
    page.browser.click("dialog button")
    wait_for("the dialog to close", lambda: not page.dialog_open())
    check(shown(page) == (False, True), "picture 1 showed or picture 2 went away")


def main():
    pages, shots, scenario = sys.argv[1:4]
    path = sys.argv[4] if len(sys.argv) > 4 else "pictavo.html"
    os.makedirs(shots, exist_ok=True)
    scenarios = {
        "visibility": visibility_scenario,
        "pixels": pixels_scenario,
        "keyboard": keyboard_scenario,
        "exit": exit_scenario,
        "faces": faces_scenario,
        "early": early_show_scenario,
        "broken": broken_scenario,
    }
    return run(pages, path, (0, 0, WIDTH, HEIGHT), lambda page: scenarios[scenario](page, shots))


if __name__ == "__main__":
    sys.exit(main())
