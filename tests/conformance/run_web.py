# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run_web.py PROGRAM PLAN_JS PAGES OUT_DIR SCALE

The browser layer held to the plan: the plan at SCALE x 96 dpi from the program's plan tool
(run with node), what the page shows in a fresh headless Chromium at device scale SCALE,
compared. Input is real key and mouse events of the DevTools protocol; places and faces are
the browser's own layout (CSS pixels times SCALE are device pixels). Both documents are kept
in OUT_DIR (this test's own folder in the build tree)."""

import json
import os
import subprocess
import sys

from support.browser import Browser, Failure, Server, wait_for
import conformance

LONG_TEXT = 40000

# Each control where the page draws it, in device pixels of the form's client area, and the
# face its text is drawn in.
CONTROLS = """(scale => {
  const form = document.querySelector('.frame-form').getBoundingClientRect();
  const device = v => Math.round(v * scale);
  return [...document.querySelectorAll('.frame-form [data-name]')].map(e => {
    // A hidden picture is measured where it shows once shown.
    const hidden = e.hidden;
    e.hidden = false;
    const r = e.getBoundingClientRect(), style = getComputedStyle(e);
    e.hidden = hidden;
    const left = r.left - form.left, top = r.top - form.top;
    const entry = {name: e.dataset.name,
                   rect: {left: device(left), top: device(top), width: device(left + r.width) - device(left),
                          height: device(top + r.height) - device(top)},
                   face: {family: style.fontFamily.split(',')[0].trim().replace(/^"|"$/g, ''),
                          pixels: parseFloat(style.fontSize) * scale, weight: Number(style.fontWeight),
                          italic: style.fontStyle === 'italic'}};
    if (e.classList.contains('frame-line')) {
      const x = parseFloat(e.style.left), y = parseFloat(e.style.top), length = parseFloat(e.style.width);
      const angle = parseFloat((e.style.transform.match(/rotate\\(([-0-9.e]+)rad\\)/) || [0, 0])[1]);
      entry.from = {x: device(x), y: device(y)};
      entry.to = {x: device(x + length * Math.cos(angle)), y: device(y + length * Math.sin(angle))};
    }
    return entry;
  });
})(%d)"""

FOCUSED = "document.activeElement && document.activeElement.dataset.name || null"


def press_moving_focus(browser, shift=False):
    browser.key("Tab", shift=shift)
    return browser.evaluate(FOCUSED)


def walk(browser, start, shift):
    names = []
    for _ in range(64):
        names.append(press_moving_focus(browser, shift))
        if names[-1] in (start, None):
            break
    return names


def text_limit(browser, name):
    """What the box keeps of a 40,000-character text typed into it at once."""
    browser.click('[data-name="%s"]' % name)
    browser.select_all()
    browser.send("Input.insertText", text="7" * LONG_TEXT)
    taken = browser.evaluate('document.querySelector(\'[data-name="%s"]\').value.length' % name)
    browser.evaluate('document.querySelector(\'[data-name="%s"]\').value = ""' % name)
    return None if taken == LONG_TEXT else taken


def announced(browser):
    return browser.evaluate("[...document.querySelectorAll('.frame-announcer')].map(r => r.textContent)"
                            ".join('').replace(/\\u00a0/g, '')")


def shown_page(browser, program, scale, table):
    first = browser.evaluate(FOCUSED)
    shown = {"backend": "web", "program": program, "scale": scale, "firstFocus": first}
    size = browser.evaluate("(r => [r.width, r.height])(document.querySelector('.frame-form')"
                            ".getBoundingClientRect())")
    shown["client"] = {"width": round(size[0] * scale), "height": round(size[1] * scale)}
    shown["tabWalk"] = walk(browser, first, False)
    shown["shiftTabWalk"] = walk(browser, first, True)
    controls = browser.evaluate(CONTROLS % scale)
    for control in controls:
        if browser.evaluate('document.querySelector(\'[data-name="%s"]\').tagName' % control["name"]) == "INPUT":
            control["textLimit"] = text_limit(browser, control["name"])
    shown["controls"] = controls
    # Which button a key or a click really clicked.
    browser.evaluate("""window.conformanceClicked = null;
        document.querySelectorAll('.frame-form button').forEach(b => b.addEventListener('click',
            () => { window.conformanceClicked = b.dataset.name; }, true))""")
    shown["announcements"] = []
    for command in table["commands"]:
        for name, text in command["type"].items():
            browser.click('[data-name="%s"]' % name)
            browser.select_all()
            browser.type(text)
        browser.evaluate("window.conformanceClicked = null")
        before = announced(browser)
        browser.click('[data-name="%s"]' % command["press"])
        try:
            wait_for("an announcement", lambda: announced(browser) != before)
        except Failure:
            pass  # none: the comparator says so
        shown["announcements"].append({"after": command["press"], "text": announced(browser)})
    # Esc from the first control.
    browser.evaluate("(e => e && e.focus())(document.querySelector('[data-name=\"%s\"]'))" % first)
    browser.evaluate("window.conformanceClicked = null")
    browser.key("Escape")
    # The page runs the cancel button's command itself, not its click: only its effect shows.
    shown["esc"] = "ended" if browser.evaluate("!document.getElementById('frame-ended').hidden") else "nothing"
    return shown


def main(program, plan_js, pages, out, scale):
    os.makedirs(out, exist_ok=True)
    plan = subprocess.run(["node", "--no-experimental-fetch", plan_js, "--dpi", str(96 * scale)], check=True,
                          capture_output=True, text=True, env=dict(os.environ, NODE_PATH="/usr/share/nodejs")).stdout
    with open(os.path.join(out, "plan.json"), "w", encoding="utf-8") as f:
        f.write(plan)
    table = conformance.expectations(program)
    server = Server(pages)
    browser = None
    try:
        browser = Browser(scale=scale, width=1400, height=1200)
        browser.open(server.url(program + ".html"))
        wait_for("the window to show", lambda: browser.evaluate(
            "getComputedStyle(document.querySelector('.frame-form')).visibility === 'visible'"))
        shown = shown_page(browser, program, scale, table)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        if browser:
            browser.close()
        server.close()
    with open(os.path.join(out, "shown.json"), "w", encoding="utf-8") as f:
        json.dump(shown, f, ensure_ascii=False, indent=1)
    return 1 if conformance.verdict(json.loads(plan), shown, table) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])))
