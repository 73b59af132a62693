# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Numerel's page in headless Chromium: the shared cases with real input, the error dialog,
the keyboard, what a screen reader finds, both ways of ending, the pixels against the Linux
window, the page's own faces for every text, and a text box that takes any length.

    numerel_web.py PAGES SHOTS LINUX-REFERENCE.png SCENARIO
"""

import json
import os
import sys

from support.page import Page, run
from support import screen
from support.browser import MINIMUM_FONT, READER_SETTINGS, Browser, Server, check, wait_for
from support.pixels import read as read_pixels
from support.runner import verdict
from support.screen import cases, shown as with_separator

TABLE = cases("numerel")
PEACH = (255, 224, 192)
WIDTH, HEIGHT = TABLE["client"]


def enter(page, control, text):
    """Clicks into a text box, selects what it holds and types over it."""
    page.click(control)
    page.browser.select_all()
    if text:
        page.browser.type(text)
    else:
        page.browser.key("Backspace")
    wait_for("%s to read %r" % (control, text), lambda: page.value(control) == text)


def result_after(page, label, button):
    """Clicks the button and waits for the label to change; returns the caption."""
    page.set_caption_marker(label)
    page.click(button)
    return wait_for("%s to change" % label, lambda: page.changed(label))


def type_row(page, row):
    for box, text in row["type"].items():
        enter(page, page.named(box), text)


def cases_scenario(page, shots, separator=".", name="numerel-web"):
    for row in TABLE["results"]:
        type_row(page, row)
        (result, expected), = row["shows"].items()
        label = page.named(result)
        shown = result_after(page, label, page.named(row["press"]))
        expected = with_separator(expected, separator)
        check(shown == expected, "%s and %s shows %r, not %r" % (row["type"], row["press"], shown, expected))
        page.check_fits(label)
    page.browser.screenshot(os.path.join(shots, name + "-cases.png"), page.clip)

    for row in TABLE["errors"]:
        enter(page, "Text1", "2")
        enter(page, "Text2", "1")
        result_after(page, "Label3", "Command4")
        type_row(page, row)
        button = page.named(row["press"])
        page.click(button)
        title, text = page.dialog()
        check(title == TABLE["title"], "the dialog is titled %r" % title)
        check(text == "Ошибка выполнения '%d':\n\n%s" % (row["number"], row["message"]), "the dialog says %r" % text)
        check(page.focus_in_dialog(), "the keyboard focus is not in the dialog")
        # Over the program's window, centred on it, as a desktop box is on its owner.
        box, window = page.browser.rect("dialog"), page.browser.rect(".frame-form")
        off = [abs(b[0] + b[2] / 2 - (w[0] + w[2] / 2)) for b, w in ((box, window), (box[1:], window[1:]))]
        check(max(off) <= 1, "the dialog %s is not centred on the window %s" % (box, window))
        # Its button in the page's own face, as the rest of it (where the browser tells faces).
        for part in ("dialog h1", "dialog p", "dialog button") if hasattr(page.browser, "fonts") else ():
            fonts = page.browser.fonts(part)
            check(fonts and all(f == ("Liberation Sans", True) for f in fonts), "%s is drawn with %s" % (part, fonts))
        page.browser.screenshot(os.path.join(shots, name + "-error.png"))
        # Behind the modal dialog nothing runs: a click on a command does nothing.
        page.click(button)
        # The keys stay in the dialog, both ways round.
        for shift in (False, True, False):
            page.browser.key("Tab", shift=shift)
            check(page.focus_in_dialog(), "%sTab took the focus out of the dialog to %r"
                  % ("Shift+" if shift else "", page.focused()))
        page.browser.key("Escape")
        wait_for("the dialog to close on Esc", lambda: not page.dialog_open())
        check(page.running(), "Esc closed the program, not only the dialog")
        check(page.caption("Label3") == "2", "the result changed to %r" % page.caption("Label3"))
        check(page.focused() == button, "the focus went to %r, not back to %s" % (page.focused(), button))
    # OK closes it too, with a real click and with Enter.
    type_row(page, TABLE["errors"][0])
    for close in ("click", "Enter"):
        page.click(page.named(TABLE["errors"][0]["press"]))
        page.dialog()
        if close == "click":
            page.browser.click("dialog button")
        else:
            page.browser.key("Enter")
        wait_for("the dialog to close by " + close, lambda: not page.dialog_open())
        check(page.running(), "closing the dialog ended the program")


def keyboard_scenario(page, shots):
    cycle = page.check_tab_cycle(TABLE)
    page.browser.key("Tab", shift=True)
    check(page.focused() == cycle[-1], "Shift+Tab from the first control went to %s" % page.focused())

    # Only the keyboard: type into the boxes, Enter and Space on buttons.
    page.browser.key("Tab")  # Command1
    page.browser.key("Tab")
    page.browser.key("Tab")  # Text1
    page.browser.type("12")
    page.browser.key("Tab")  # Text2
    page.browser.type("5")
    page.browser.key("Tab")  # Command3
    page.set_caption_marker("Label3")
    page.browser.key("Enter")
    check(wait_for("Enter on Вычесть!", lambda: page.changed("Label3")) == "7", "Enter did not subtract")
    # Held down, Enter clicks once: "Вычесть!" twice would leave the caption changed twice.
    page.set_caption_marker("Label3")
    page.browser.key("Enter", repeats=5)
    wait_for("the held Enter's click", lambda: page.changed("Label3"))
    changes = page.evaluate("frameChanges['Label3']") - page.markers["Label3"]
    check(changes == 1, "a held Enter clicked %d times" % changes)
    page.browser.key("Tab")  # Command4
    page.set_caption_marker("Label3")
    page.browser.key(" ")
    check(wait_for("Space on Умножить", lambda: page.changed("Label3")) == "60", "Space did not multiply")
    page.browser.key("Enter")  # Enter in a text box does nothing
    for _ in range(3):
        page.browser.key("Tab")  # Command5, Text3, Command6
    check(page.focused() == "Command6", "the focus is on %s" % page.focused())
    page.browser.key("Tab", shift=True)
    page.browser.type("30")
    page.browser.key("Tab")
    page.set_caption_marker("Label8")
    page.browser.key(" ")
    check(wait_for("Sin 30", lambda: page.changed("Label8")) == "0.5", "Space did not take the sine")

    # Esc from a text box ends the program.
    page.browser.key("Tab", shift=True)
    check(page.focused() == "Text3", "the focus is on %s" % page.focused())
    page.browser.key("Escape")
    page.ended()
    page.browser.screenshot(os.path.join(shots, "numerel-web-ended.png"))


def outside_scenario(page, shots):
    """A click on the page outside the window leaves the keys with the window: Tab goes to
    the first control, Esc still ends the program."""
    page.browser.click_at(800, 600)
    check(page.running(), "a click outside the window ended the program")
    page.browser.key("Tab")
    check(page.focused() in page.names.values(), "Tab from outside went to %s" % page.focused())
    page.browser.click_at(800, 600)
    page.browser.key("Escape")
    page.ended()


def held_scenario(page, shots):
    """Esc held on the error dialog: its first press closes the dialog, and the repeats that
    follow reach the page and end nothing. The page counts the repeats it is given, so that a
    run in which none came proves nothing and fails."""
    row = TABLE["errors"][0]
    type_row(page, row)
    enter(page, "Text3", "30")
    page.evaluate("""window.heldRepeats = 0; window.addEventListener('keydown', e => {
        if (e.key === 'Escape' && e.repeat && !document.querySelector('dialog').open) ++heldRepeats; }, true)""")
    page.click(page.named(row["press"]))
    page.dialog()
    page.browser.key("Escape", repeats=10)
    wait_for("the dialog to close", lambda: not page.dialog_open())
    check(page.evaluate("heldRepeats") == 10, "%s repeats of Esc reached the page" % page.evaluate("heldRepeats"))
    check(page.running(), "the held Esc ended the program")
    typed = dict(row["type"], **{"угол в градусах:": "30"})
    for box, text in typed.items():
        check(page.value(page.named(box)) == text, "%s holds %r" % (box, page.value(page.named(box))))
    check(page.caption("Label3") == "", "a command ran: %r" % page.caption("Label3"))
    # Pressed once, it still ends the program.
    page.browser.key("Escape")
    page.ended()


def directions_scenario(page, shots):
    """The window in the table's state for every direction, in browsers whose language runs
    right to left and on a page made right to left around it: pixel for pixel as in English."""
    def state(page):
        for row in TABLE["every_direction"]:
            for box, text in row["type"].items():
                enter(page, page.named(box), text)
            (label, shows), = row["shows"].items()
            check(result_after(page, page.named(label), page.named(row["press"])) == shows, "%s did not show %s"
                  % (row["press"], shows))
        page.evaluate("document.fonts.ready.then(() => true)")

    def window(page, name):
        return page.browser.screenshot(os.path.join(shots, name + ".png"), page.rect_of(".frame-form"))

    def same(page, name, what):
        # One browser anti-aliases a rounded corner a level or two off another's now and then;
        # a caption or a text turned round moves whole glyphs.
        shown = window(page, name)
        off = [(x, y) for x, y in expected.points((0, 0, expected.width, expected.height))
               if max(abs(a - b) for a, b in zip(shown[x, y], expected[x, y])) > 2]
        check((shown.width, shown.height) == (expected.width, expected.height) and not off,
              "%s the window is not drawn as in English: %d pixels differ (%s)"
              % (what, len(off), os.path.join(shots, name + ".png")))

    state(page)
    expected = window(page, "numerel-web-direction-en")
    url = page.evaluate("location.href")
    for lang in ("he-IL", "ar-EG", "fa-IR"):
        browser = Browser(lang=lang)
        try:
            browser.open(url)
            other = Page(browser, page.area)
            check(other.evaluate("navigator.language") == lang, "the browser's language is not " + lang)
            state(other)
            same(other, "numerel-web-direction-" + lang, "in a browser in %s" % lang)
        finally:
            browser.close()
    # Where a gradient is drawn changes its dithering: the window is kept where it was, at the
    # page's left edge below its title bar, which is no longer where the page starts.
    page.evaluate("(p => { const r = p.getBoundingClientRect();"
                  " p.style.cssText = 'position: absolute; left: ' + r.left + 'px; top: ' + r.top + 'px'; })"
                  "(document.getElementById('frame-page')),"
                  " document.documentElement.dir = 'rtl', document.documentElement.lang = 'he'")
    same(page, "numerel-web-direction-rtl-page", "on a page made right to left")


# Typed on a Russian layout: letters no caption has, both cases, and Ё.
RUSSIAN_TYPED = "йцукенгшщзхъ фывапролджэ ячсмитьбю ЙЦУКЕН ёЁ"


def faces_scenario(page, shots):
    """Every text the page shows is drawn in the page's own faces: each caption, a result,
    Russian typed into a text box, every error dialog's title, text and button, and the
    text the page shows once the program has ended."""
    captioned = page.evaluate("[...document.querySelectorAll('[data-name]')].filter(e => e.textContent.trim())"
                              ".map(e => e.dataset.name)")
    buttons = page.evaluate("[...document.querySelectorAll('button[data-name]')].map(e => e.dataset.name)")
    check(set(buttons) <= set(captioned) and len(captioned) > len(buttons), "captions found: %s" % captioned)
    for name in captioned:
        page.check_own_faces('[data-name="%s"]' % name, "%s's caption %r" % (name, page.caption(name)))
    page.click("Text2")
    page.browser.send("Input.insertText", text=RUSSIAN_TYPED)
    wait_for("the Russian text in Text2", lambda: page.value("Text2") == RUSSIAN_TYPED)
    page.check_own_faces('[data-name="Text2"]', "%r typed into Text2" % RUSSIAN_TYPED)
    enter(page, "Text3", "30")
    result_after(page, "Label8", "Command6")
    page.check_own_faces('[data-name="Label8"]', "the result %r" % page.caption("Label8"))
    for row in TABLE["errors"]:
        type_row(page, row)
        page.click(page.named(row["press"]))
        page.dialog()
        for part in ("dialog h1", "dialog p", "dialog button"):
            page.check_own_faces(part, "%s of error %d" % (part, row["number"]))
        page.browser.key("Escape")
        wait_for("the dialog to close", lambda: not page.dialog_open())
    page.browser.key("Escape")
    page.ended()
    page.check_own_faces("#frame-ended", "the end text")


def long_text_scenario(page, shots):
    """A text box takes any text: 40,001 characters put in at once, as a paste puts them, are
    all there, and the command reads them all."""
    long = "0" * 40000 + "7"
    page.click("Text1")
    page.browser.send("Input.insertText", text=long)
    wait_for("the whole text in Text1", lambda: page.evaluate(page.element("Text1") + ".value.length") == len(long))
    check(page.value("Text1") == long, "Text1 does not hold what was put in")
    shown = result_after(page, "Label3", page.named("Сложить!"))
    check(shown == "7", "40,000 zeros and 7, added to nothing, show %r" % shown)


def exit_button_scenario(page, shots):
    page.click(page.named(TABLE["exit"]))
    page.ended()


def accessibility_scenario(page, shots):
    enter(page, "Text1", "12")
    enter(page, "Text2", "5")
    result_after(page, "Label3", "Command3")
    tree = page.browser.accessibility()

    def node(role, name):
        found = [n for n in tree if n[0] == role and n[1] == name]
        check(found, "no %s named %r in %s" % (role, name, [n[:3] for n in tree]))
        return found[0]

    for label in ("1 число", "2 число", "угол в градусах:"):
        node("textbox", label)
    for caption in ("Сложить!", "Вычесть!", "Разделить", "Умножить", "Выход!", "Sin", "Cos"):
        node("button", caption)
    result = [n for n in tree if n[2] == "Результат"]
    check(result and result[0][1] == "7", "the result is not named by its caption: %s" % result)
    angle = [n for n in tree if n[2] == "Результат угла"]
    check(angle, "no angle result: %s" % [n[:3] for n in tree])
    # The outcome is told once, with what it is, by the page's announcer, not by the result
    # label as well; what Orca says of it is orca_web.py's to check.
    check(result[0][3].get("live") != "polite" and angle[0][3].get("live") != "polite",
          "a result label is a live region of its own: %s" % [result, angle])
    check([n[0] for n in tree if n[3].get("live") == "polite"] == ["status", "status"],
          "the page's polite live regions: %s" % [n for n in tree if n[3].get("live")])
    told = page.evaluate("[...document.querySelectorAll('.frame-announcer')].map(e => e.textContent.trim())")
    check("Результат: 7" in told, "the announcer holds %r" % told)


def locale_scenario(page, shots):
    check(page.evaluate("navigator.language") == "ru-RU", "the browser is not Russian")
    enter(page, "Text1", "12")
    enter(page, "Text2", "5")
    shown = result_after(page, "Label3", "Command2")
    check(shown == "2,4", "12 / 5 shows %r in a Russian browser" % shown)
    cases_scenario(page, shots, separator=",", name="numerel-web-ru")


def same_boxes(web, linux, background, controls, page):
    """Each control's drawn extent (whatever differs from the background around it) is the
    same in both pictures, to a pixel, with about as much ink (the same weight)."""
    def ink(colour):
        return max(abs(a - b) for a, b in zip(colour, background)) > 40

    for control in controls:
        left, top, width, height = (round(v) for v in page.rect(control))
        around = (left - 6, top - 4, width + 12, height + 8)
        seen, expected = web.bounds(around, ink), linux.bounds(around, ink)
        check(seen and expected, "%s draws nothing" % control)
        off = max(abs(a - b) for a, b in zip(seen, expected))
        check(off <= 1, "%s is drawn at %s in the browser, at %s on Linux" % (control, seen, expected))
        a, b = web.count(around, ink), linux.count(around, ink)
        check(abs(a - b) <= 0.1 * b, "%s has %d inked pixels in the browser, %d on Linux" % (control, a, b))


CONTROLS = ("Label1", "Label4", "Label5", "Label6", "Label7", "Label9", "Command1", "Command2", "Command3",
            "Command4", "Command5", "Command6", "Command7", "Text1", "Text2", "Text3", "Label3", "Label8", "Line1")


def pixels_scenario(page, shots, reference):
    """The first frame against the Linux one: every control's rectangle, the colours, the ink."""
    linux = read_pixels(reference)
    check((linux.width, linux.height) == (WIDTH, HEIGHT), "the Linux reference is %dx%d" % (linux.width, linux.height))
    page.evaluate("document.fonts.ready.then(() => true)")
    web = page.browser.screenshot(os.path.join(shots, "numerel-web-first-frame.png"), page.clip)

    same_boxes(web, linux, PEACH, CONTROLS, page)
    # Flat colours exactly: background, the line, the opaque label, text boxes, a result's
    # border, a button's outline (not the focused one's: the Linux frame is drawn before its
    # window is active). The bevel's gradient within a few levels.
    for point, tolerance in (((5, 5), 0), ((5, 400), 0), ((580, 100), 0), ((300, 300), 0), ((300, 216), 0),
                             ((350, 216), 0), ((589, 216), 0), ((120, 244), 0), ((88, 168), 0), ((200, 184), 0),
                             ((80, 104), 0), ((80, 106), 0), ((90, 120), 0), ((128, 130), 0), ((380, 110), 0),
                             ((376, 130), 0), ((496, 290), 0), ((216, 350), 0), ((90, 156), 3), ((90, 182), 3),
                             ((100, 330), 3)):
        off = max(abs(a - b) for a, b in zip(web[point], linux[point]))
        check(off <= tolerance, "at %s the browser shows %s, Linux %s" % (point, web[point], linux[point]))
    # And what the shared table says every back end's window shows.
    checks = TABLE["screenshot"]
    for point in checks["background"]["at"] + checks["line"]["at"]:
        colour = checks["background"]["colour"] if point in checks["background"]["at"] else checks["line"]["colour"]
        check(list(web[tuple(point)]) == colour, "at %s the browser shows %s" % (point, web[tuple(point)]))
    title = checks["title"]
    check(web.count(tuple(title["box"]), lambda c: list(c) == title["colour"]) >= title["at_least"], "no blue title")
    # Each caption in the face the Linux build uses, from the page's own web fonts, in the
    # style the description asks for.
    for control, family, style in (("Label1", "Liberation Serif", "italic"), ("Label4", "DejaVu Sans", "normal"),
                                   ("Label6", "DejaVu Sans", "italic"), ("Label7", "DejaVu Sans", "italic"),
                                   ("Command1", "Liberation Sans", "normal"), ("Command5", "Liberation Sans", "normal")):
        fonts = page.browser.fonts('[data-name="%s"]' % control)
        check(fonts and all(f == (family, True) for f in fonts), "%s is drawn with %s" % (control, fonts))
        shown = page.evaluate("getComputedStyle(document.querySelector('[data-name=%s]')).fontStyle" % control)
        check(shown == style, "%s is %s, not %s" % (control, shown, style))

    # The state of the Linux screenshot in docs/: 12 - 5, then Sin 30 and Tab, Tab, Space.
    enter(page, "Text1", "12")
    enter(page, "Text2", "5")
    result_after(page, "Label3", "Command3")
    enter(page, "Text3", "30")
    result_after(page, "Label8", "Command6")
    page.click("Text3")
    page.set_caption_marker("Label8")
    for key in ("Tab", "Tab", " "):
        page.browser.key(key)
    wait_for("Cos 30", lambda: page.changed("Label8"))
    web = page.browser.screenshot(os.path.join(shots, "numerel-web.png"), page.clip)
    docs = read_pixels(os.path.join(os.path.dirname(reference), "..", "..", "..", "docs", "numerel.png"))
    same_boxes(web, docs, PEACH, CONTROLS, page)


def dark_scenario(page, shots):
    """With the browser asking for dark pages (prefers-color-scheme: dark; the browser made
    with reader="dark"), the window keeps its colours: each result's ink and the typed text
    stand out from what they are drawn on by the case table's contrast ratio, the result
    borders and the line from the window."""
    check(page.evaluate("matchMedia('(prefers-color-scheme: dark)').matches"), "the browser does not ask for dark")
    contrast = TABLE["contrast"]
    for number, row in enumerate(contrast["results"]):
        type_row(page, row)
        (result, expected), = row["shows"].items()
        label = page.named(result)
        shown = result_after(page, label, page.named(row["press"]))
        check(shown == expected, "%s and %s shows %r, not %r" % (row["type"], row["press"], shown, expected))
        pixels = page.browser.screenshot(os.path.join(shots, "numerel-web-dark-%d.png" % number), page.clip)
        box = tuple(round(v) for v in page.rect(label))
        under, ink, ratio = screen.ink_contrast(pixels, box)
        check(ratio >= contrast["at_least"], "%s = %s: the ink %s on %s has a contrast of %.2f:1"
              % (row["type"], expected, ink, under, ratio))
        x, y, w, h = box
        for edge in ((x, y + h // 2), (x + w - 1, y + h // 2), (x + w // 2, y), (x + w // 2, y + h - 1)):
            ratio = screen.contrast(pixels[edge], PEACH)
            check(ratio >= 3, "%s's border at %s is %s, %.2f:1 on the window" % (label, edge, pixels[edge], ratio))
        for box_name in row["type"]:
            field, ink, ratio = screen.ink_contrast(pixels, tuple(round(v) for v in page.rect(page.named(box_name))), 3)
            check(ratio >= contrast["at_least"], "the text typed in %s, %s on %s, has a contrast of %.2f:1"
                  % (box_name, ink, field, ratio))
    checks = TABLE["screenshot"]
    for point in checks["background"]["at"]:
        check(list(pixels[tuple(point)]) == checks["background"]["colour"], "at %s the window is %s" % (point, pixels[tuple(point)]))
    for point in checks["line"]["at"]:
        check(list(pixels[tuple(point)]) == checks["line"]["colour"], "at %s the line is %s" % (point, pixels[tuple(point)]))


def forced_colours_scenario(page, shots):
    """In forced colours (a high-contrast theme; the browser made with reader="forced-colours")
    the browser paints with the system's few colours: the line, every control's border and the
    focused control still show."""
    check(page.evaluate("matchMedia('(forced-colors: active)').matches"), "the browser does not force colours")
    pixels = page.browser.screenshot(os.path.join(shots, "numerel-web-forced-colours.png"), page.clip)
    canvas = pixels[(5, 5)]
    for point in TABLE["screenshot"]["line"]["at"]:
        ratio = screen.contrast(pixels[tuple(point)], canvas)
        check(ratio >= 3, "the line at %s is %s on %s (%.2f:1)" % (point, pixels[tuple(point)], canvas, ratio))
    borders = {}
    for control in ("Text1", "Text2", "Text3", "Label3", "Label8", "Command1", "Command2", "Command5", "Command6"):
        x, y, w, h = (round(v) for v in page.rect(control))
        edges = [(x, y + h // 2), (x + w - 1, y + h // 2), (x + w // 2, y), (x + w // 2, y + h - 1)]
        for edge in edges:
            ratio = screen.contrast(pixels[edge], canvas)
            check(ratio >= 3, "%s's border at %s is %s on %s (%.2f:1)" % (control, edge, pixels[edge], canvas, ratio))
        borders[control] = pixels[edges[0]]
    check(page.focused() == "Command1", "the focus is on %s" % page.focused())
    check(borders["Command1"] != borders["Command2"], "the focused button is drawn as the others: %s" % borders)


def dark_ink(colour):
    """A caption's black strokes; not a bevel, an outline or the focus ring."""
    return max(colour) < 100


def laid_out_widths(page, sizes):
    """How wide the browser lays out one text of the page's language and face asked for at
    each of `sizes` CSS pixels: what a minimum font size makes of them, which not every
    engine's computed style tells."""
    return page.evaluate("""(sizes => sizes.map(size => {
        const probe = document.body.appendChild(document.createElement('span'));
        probe.style.cssText = 'position: absolute; visibility: hidden; white-space: pre; font: ' + size +
            'px "Liberation Sans"';
        probe.textContent = 'Результат 1234567890';
        const width = probe.getBoundingClientRect().width;
        probe.remove();
        return width; }))(%s)""" % json.dumps(sizes))


def minimum_font_scenario(page, shots):
    """With a minimum font size larger than the window's fonts (the browser made with
    reader="minimum-font"), every result is still drawn whole inside its border, a long one
    across it, and each button's caption inside its button: none is cut, none runs into
    another."""
    small, minimum, large = laid_out_widths(page, [10, MINIMUM_FONT, 2 * MINIMUM_FONT])
    check(abs(small - minimum) < 0.5 < large - minimum, "text asked for at 10, %d and %d px is laid out %s px wide:"
          " the browser keeps no minimum font size of %d px" % (MINIMUM_FONT, 2 * MINIMUM_FONT,
                                                               (small, minimum, large), MINIMUM_FONT))
    pixels = page.browser.screenshot(os.path.join(shots, "numerel-web-minimum-font.png"), page.clip)
    for button in ("Command1", "Command2", "Command3", "Command4", "Command5", "Command6", "Command7"):
        x, y, w, h = (round(v) for v in page.rect(button))
        ink = pixels.bounds((x - 4, y - 4, w + 8, h + 8), dark_ink)
        check(ink, "%s's caption is not drawn" % button)
        left, top, right, bottom = ink
        check(left >= x + 2 and right <= x + w - 3 and top >= y + 2 and bottom <= y + h - 3,
              "%s's caption is drawn at %s, beyond the button %s" % (button, ink, (x, y, w, h)))
    # The table's results, and one that shows a cut "E+15" as another number.
    rows = TABLE["results"] + [{"type": {"1 число": "1234567890123456", "2 число": "0"}, "press": "Сложить!",
                                "shows": {"Результат": "1.23456789012346E+15"}}]
    for number, row in enumerate(rows):
        type_row(page, row)
        (result, expected), = row["shows"].items()
        label = page.named(result)
        shown = result_after(page, label, page.named(row["press"]))
        check(shown == expected, "%s and %s shows %r, not %r" % (row["type"], row["press"], shown, expected))
        pixels = page.browser.screenshot(os.path.join(shots, "numerel-web-minimum-font-%d.png" % number), page.clip)
        what = "%s %s = %s" % (" ".join(row["type"].values()), row["press"], expected)
        failures = screen.caption_failures(pixels, tuple(round(v) for v in page.rect(label)), PEACH, what,
                                           spans=len(expected) >= 15)
        check(not failures, "; ".join(failures))


# The scenarios run in a browser with more device pixels to a CSS pixel than one, and how many.
SCALES = {"zoom": 2}


def zoom_scenario(page, shots):
    """At twice the device pixels (a page zoom of 200 %, or a high-density screen) every
    control keeps its place in CSS pixels and is drawn at twice the device pixels."""
    check(page.evaluate("devicePixelRatio") == 2, "the device pixel ratio is not 2")
    pixels = page.browser.screenshot(os.path.join(shots, "numerel-web-zoom.png"), page.clip)
    check((pixels.width, pixels.height) == (2 * WIDTH, 2 * HEIGHT), "the window is %dx%d device pixels"
          % (pixels.width, pixels.height))
    for control, rect in (("Command1", (16, 152, 65, 33)), ("Text1", (64, 104, 65, 39)),
                          ("Label3", (376, 104, 201, 41))):
        check(tuple(round(v) for v in page.rect(control)) == rect, "%s is at %s" % (control, page.rect(control)))
    # The line, 1 CSS pixel at y = 216, covers device rows 432 and 433, to the window's edge.
    for x in (40, 600, 1179):
        check(pixels[(x, 432)] == (0, 0, 0) and pixels[(x, 433)] == (0, 0, 0), "no line at x = %d" % x)
    check(pixels[(600, 431)] == PEACH and pixels[(600, 434)] == PEACH, "the line is not 2 device pixels thick")
    # Label3's border at x = 376 CSS pixels is device columns 752 and 753.
    check(pixels[(752, 250)] == (0, 0, 0) and pixels[(754, 250)] == PEACH, "Label3's border is not at 752")


# What a page that cannot run says, by what is missing.
CANNOT_RUN = {
    "no-script": "Программе нужен JavaScript.",
    "no-wasm": "Программе нужен WebAssembly,",
    "file": "Код программы не загрузился. Страницу, открытую как файл, откройте из веб-архива",
}


def cannot_run(pages, shots, scenario):
    """Without JavaScript, without WebAssembly, or opened as a file with its code beside it
    (which it cannot fetch), the page says why in words, and shows nothing else."""
    server = Server(pages) if scenario != "file" else None

    def steps(browser):
        if scenario == "no-script":
            browser.send("Emulation.setScriptExecutionDisabled", value=True)
        elif scenario == "no-wasm":
            # As in a browser whose WebAssembly is turned off: the name is not there.
            browser.send("Page.addScriptToEvaluateOnNewDocument", source="delete globalThis.WebAssembly")
        url = server.url("numerel.html") if server else "file://" + os.path.abspath(os.path.join(pages, "numerel.html"))
        shown = ("[...document.querySelectorAll('.frame-message')].filter(e => e.getClientRects().length)"
                 ".map(e => e.textContent)")
        browser.send("Page.navigate", url=url)
        if scenario == "no-script":
            # No script runs in the page; the protocol's evaluation still does.
            wait_for("the page", lambda: browser.evaluate("document.readyState") == "complete")
        texts = wait_for("the page to say why it cannot run", lambda: browser.evaluate(shown))
        check(len(texts) == 1 and texts[0].startswith(CANNOT_RUN[scenario]), "the page says %r" % texts)
        # The window written into the page is not shown when no program runs it.
        check(browser.evaluate("(f => f === null || f.getClientRects().length === 0)"
                               "(document.querySelector('.frame-form'))"), "a window is on the page")
        pixels = browser.screenshot(os.path.join(shots, "numerel-web-%s.png" % scenario))
        message = {"no-script": "noscript .frame-message", "no-wasm": "#frame-no-wasm", "file": "#frame-not-loaded"}
        box = tuple(round(v) for v in browser.rect(message[scenario]))
        words = pixels.count(box, lambda c: max(c) < 100)
        check(words > 200, "the text is not drawn: %d dark pixels in %s" % (words, box))

    return verdict(steps, Browser, *([server.close] if server else []))


def main():
    pages, shots, reference, scenario = sys.argv[1:5]
    os.makedirs(shots, exist_ok=True)
    if scenario in CANNOT_RUN:
        return cannot_run(pages, shots, scenario)
    lang = "ru-RU" if scenario == "locale" else "en-US"
    scenarios = {
        "cases": lambda page: cases_scenario(page, shots),
        "keyboard": lambda page: keyboard_scenario(page, shots),
        "exit": lambda page: exit_button_scenario(page, shots),
        "faces": lambda page: faces_scenario(page, shots),
        "long-text": lambda page: long_text_scenario(page, shots),
        "held": lambda page: held_scenario(page, shots),
        "directions": lambda page: directions_scenario(page, shots),
        "outside": lambda page: outside_scenario(page, shots),
        "accessibility": lambda page: accessibility_scenario(page, shots),
        "locale": lambda page: locale_scenario(page, shots),
        "pixels": lambda page: pixels_scenario(page, shots, reference),
        "zoom": lambda page: zoom_scenario(page, shots),
        "dark": lambda page: dark_scenario(page, shots),
        "minimum-font": lambda page: minimum_font_scenario(page, shots),
        "forced-colours": lambda page: forced_colours_scenario(page, shots),
    }
    scale = SCALES.get(scenario, 1)
    reader = scenario if scenario in READER_SETTINGS else None
    return run(pages, "numerel.html", (0, 0, WIDTH, HEIGHT), scenarios[scenario], lang, scale, reader)


if __name__ == "__main__":
    sys.exit(main())
