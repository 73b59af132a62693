# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Both pages in another engine than Chromium (Firefox ESR or WebKitGTK), with the same
scenarios as the Chromium runs where they speak only of what a person sees and does: the
shared case table with real input, the error dialog, the keyboard, both ways of ending and
the end text; then each window's pixels against Chromium's. No page logs an error or a
warning in any of them.

    engines_web.py PAGES SHOTS ENGINE SCENARIO
"""

import os
import sys

import numerel_web
import pictavo_web
import webkit
from support.firefox import Firefox
from support.page import Page
from support import screen
from support.browser import READER_SETTINGS, Browser, Server, check, wait_for
from support.runner import verdict

# Each engine's driver, and the server its pages come from.
ENGINES = {"firefox": Firefox, "webkit": webkit.WebKit}
SERVERS = {"firefox": Server, "webkit": webkit.Server}
HERE = os.path.dirname(os.path.abspath(__file__))

# Engines antialias text and rounded corners each their own way, and dither a gradient
# differently: a pixel may be off by up to CHANNEL levels in a channel anywhere; past that,
# no more than SHARE of the window's pixels may differ: glyph edges. WebKitGTK hints and
# positions glyphs on whole pixels, so nearly every caption's edge differs there, as do the
# pictures, resampled to their boxes another way; a run of
# bold text may come out up to two pixels wider. What the share cannot tell (a control a pixel
# off, a caption in another weight) each control's drawn extent (to EXTENT pixels) and its ink
# (to a tenth) tells.
CHANNEL = 12
SHARE = {"firefox": 0.015, "webkit": 0.05}
EXTENT = {"firefox": 1, "webkit": 2}


def same_extents(shown, expected, background, controls, page, engine):
    """Each control's drawn extent, whatever differs from the background around it, in the
    same place in both pictures, with about as much ink."""
    def ink(colour):
        return max(abs(a - b) for a, b in zip(colour, background)) > 40

    for control in controls:
        left, top, width, height = (round(v) for v in page.rect(control))
        around = (left - 6, top - 4, width + 12, height + 8)
        seen, wanted = shown.bounds(around, ink), expected.bounds(around, ink)
        check(seen and wanted, "%s draws nothing" % control)
        off = max(abs(a - b) for a, b in zip(seen, wanted))
        check(off <= EXTENT[engine], "%s is drawn at %s in %s, at %s in Chromium" % (control, seen, engine, wanted))
        a, b = shown.count(around, ink), expected.count(around, ink)
        check(abs(a - b) <= 0.1 * b, "%s has %d inked pixels in %s, %d in Chromium" % (control, a, engine, b))


def classic_face():
    """The colour a window without one of its own shows: the frame's classic face."""
    with open(os.path.join(HERE, "..", "..", "frame", "colours.h")) as f:
        for line in f:
            if "kClassicButtonFace =" in line:
                value = int(line.split("=")[1].split(";")[0], 16)
                return value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF
    raise AssertionError("no kClassicButtonFace in frame/colours.h")


def differing(shown, expected):
    """The points where two pictures of the same size differ by more than CHANNEL."""
    check((shown.width, shown.height) == (expected.width, expected.height),
          "the pictures are %dx%d and %dx%d" % (shown.width, shown.height, expected.width, expected.height))
    return [(x, y) for x, y in expected.points((0, 0, expected.width, expected.height))
            if max(abs(a - b) for a, b in zip(shown[x, y], expected[x, y])) > CHANNEL]


def numerel_state(page):
    """The window in a state with text typed, results shown and a button focused."""
    for box, text, label, button, shows in (("Text2", "5", "Label3", "Command3", "7"),
                                            ("Text3", "30", "Label8", "Command6", "0.5")):
        if box == "Text2":
            numerel_web.enter(page, "Text1", "12")
        numerel_web.enter(page, box, text)
        page.click(button)
        wait_for("%s to show %s" % (label, shows), lambda: page.caption(label) == shows)
    focus_first(page)


def focus_first(page):
    """The first control focused, whichever a click left the focus on: WebKit focuses no
    button that is clicked."""
    page.evaluate(page.element(page.named("Сложить!")) + ".focus()")
    page.evaluate("document.fonts.ready.then(() => true)")


def pictavo_state(page):
    wait_for("both pictures decoded", lambda: pictavo_web.decoded(page))
    pictavo_web.click_and_wait(page, "Command6", (True, True))
    page.evaluate(page.element("Command1") + ".focus(), document.fonts.ready.then(() => true)")


WINDOWS = {"numerel": (numerel_web.TABLE["client"], numerel_state),
           "pictavo": (pictavo_web.TABLE["client"], pictavo_state)}


def window_shot(browser, program, shots, name):
    """Opens the program's page, brings it to its state and takes the window's picture."""
    (width, height), state = WINDOWS[program]
    page = Page(browser, (0, 0, width, height))
    state(page)
    # What the page has set is on the screen once two pictures in a row agree: an engine may
    # paint a caption a frame or two after the page set it (WebKit's MiniBrowser does).
    shot = None
    for _ in range(20):
        shot, previous = browser.screenshot(os.path.join(shots, name), page.clip), shot
        if shot == previous:
            break
    return page, shot


def pixels_scenario(server, shots, engine):
    """Each window as Chromium draws it, within the tolerance above; the window that leaves
    its colour to the system in the frame's classic face, and the error dialog's too."""
    face = classic_face()
    for program in WINDOWS:
        chromium = Browser()
        try:
            chromium.open(server.url(program + ".html"))
            _, expected = window_shot(chromium, program, shots, "%s-web-chromium.png" % program)
        finally:
            chromium.close()
        other = ENGINES[engine]()
        try:
            other.open(server.url(program + ".html"))
            page, shown = window_shot(other, program, shots, "%s-web-%s.png" % (program, engine))
            off = differing(shown, expected)
            print("%s in %s: %d of %d pixels differ from Chromium's by more than %d levels"
                  % (program, engine, len(off), expected.width * expected.height, CHANNEL))
            check(len(off) <= SHARE[engine] * expected.width * expected.height,
                  "%s: %d of %d pixels differ from Chromium's by more than %d levels, first at %s"
                  % (program, len(off), expected.width * expected.height, CHANNEL, off[:5]))
            if program == "numerel":
                same_extents(shown, expected, numerel_web.PEACH, numerel_web.CONTROLS, page, engine)
            if program == "pictavo":
                for point in ((5, 5), (shown.width - 5, shown.height - 5)):
                    check(shown[point] == face, "Pictavo's window is %s at %s, not the classic face %s"
                          % (shown[point], point, face))
            check(not other.problems(), "the page logged: %s" % other.problems())
        finally:
            other.close()
    # The error dialog's button, outside any window, has the same face and outline, as the
    # screen shows it: WebKit's driver may leave the modal dialog (drawn in the top layer) out
    # of its screenshots, and there the picture is the X server's, of the viewport.
    other = ENGINES[engine]()
    try:
        other.open(server.url("numerel.html"))
        page = Page(other, None)
        numerel_web.type_row(page, numerel_web.TABLE["errors"][0])
        page.click(page.named(numerel_web.TABLE["errors"][0]["press"]))
        page.dialog()
        # A button of the dialog's without the focus (WebKit keeps it on OK whatever is
        # blurred): its outline is the face darkened.
        page.evaluate("(b => { b.className = 'frame-button'; b.id = 'probe'; b.textContent = 'OK'; })"
                      "(document.querySelector('dialog form').appendChild(document.createElement('button')))")
        x, y, w, h = (round(v) for v in other.rect("#probe"))
        seen = getattr(other, "seen", other.screenshot)
        shot = seen(os.path.join(shots, "numerel-web-%s-error.png" % engine))
        outline = shot[x + w // 2, y]
        expected = tuple(round(c * 0.714) for c in face)
        check(max(abs(a - b) for a, b in zip(outline, expected)) <= 1,
              "the dialog button's outline is %s, not %s" % (outline, expected))
    finally:
        other.close()


SCENARIOS = {
    "numerel-cases": ("numerel.html", numerel_web.cases_scenario),
    "numerel-keyboard": ("numerel.html", numerel_web.keyboard_scenario),
    "numerel-exit": ("numerel.html", numerel_web.exit_button_scenario),
    "numerel-outside": ("numerel.html", numerel_web.outside_scenario),
    "pictavo-visibility": ("pictavo.html", pictavo_web.visibility_scenario),
    "pictavo-keyboard": ("pictavo.html", pictavo_web.keyboard_scenario),
    "pictavo-exit": ("pictavo.html", pictavo_web.exit_scenario),
    "numerel-minimum-font": ("numerel.html", numerel_web.minimum_font_scenario),
    "numerel-forced-colours": ("numerel.html", numerel_web.forced_colours_scenario),
    "numerel-dark": ("numerel.html", numerel_web.dark_scenario),
    "numerel-zoom": ("numerel.html", numerel_web.zoom_scenario),
}


def main():
    pages, shots, engine, scenario = sys.argv[1:5]
    # Apart from the Chromium runs' pictures, which have the same names.
    shots = os.path.join(shots, engine)
    os.makedirs(shots, exist_ok=True)
    server = SERVERS[engine](pages)
    if scenario == "pixels":
        try:
            pixels_scenario(server, shots, engine)
        except screen.Failure as failure:
            print("FAIL:", failure)
            return 1
        finally:
            server.close()
        print("PASS")
        return 0
    path, steps = SCENARIOS[scenario]
    program, setting = scenario.split("-", 1)
    (width, height), _ = WINDOWS[program]
    # The scenarios of a reader's setting run in a browser made with it.
    reader = setting if setting in READER_SETTINGS else None
    made = {"reader": reader, **({"scale": numerel_web.SCALES[setting]} if setting in numerel_web.SCALES else {})}

    def run(browser):
        browser.open(server.url(path))
        steps(Page(browser, (0, 0, width, height)), shots)
        problems = browser.problems()
        check(not problems, "the page logged: %s" % problems)

    return verdict(run, lambda: ENGINES[engine](**made), server.close)


if __name__ == "__main__":
    sys.exit(main())
