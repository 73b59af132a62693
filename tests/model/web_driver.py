# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The steps as real input events to a page in headless Chromium (the DevTools protocol's
Input domain), and what a person perceives read back from the DOM and from screenshots."""

import base64
import json

import memory
from support import pixels, screen
from support.browser import Browser, Server
from support.page import Page

PEACH = (255, 224, 192)
# Labels that show a fixed caption: the description's names, by what they show.
PASSIVE = {"Калькулятор": "Label1", "Результат:": "Label6"}
KEYS = {"Tab": ("Tab", 9, 0), "shift+Tab": ("Tab", 9, 8), "Return": ("Enter", 13, 0), "space": (" ", 32, 0),
        "Escape": ("Escape", 27, 0), "End": ("End", 35, 0)}


class WebDriver:
    kinds = {"paste"}

    def __init__(self, program, pages):
        self.program = program
        self.server = Server(pages)
        self.browser = Browser()
        self.url = self.server.url(program.__name__.lower() + ".html")
        self.cases = screen.cases(program.__name__.lower())

    def close(self):
        self.browser.close()
        self.server.close()

    def start(self):
        self.browser.open(self.url)
        self.page = Page(self.browser, None)
        self.names = dict(self.page.names, **PASSIVE)
        self.spoken = {v: k for k, v in self.page.names.items()}

    # Input ---------------------------------------------------------------------------------

    def key(self, name):
        key, code, modifiers = KEYS[name]
        params = dict(key=key, code="Space" if key == " " else key, windowsVirtualKeyCode=code,
                      nativeVirtualKeyCode=code, modifiers=modifiers)
        text = {"Enter": "\r", " ": " "}.get(key)
        self.browser.send("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown",
                          **(dict(params, text=text) if text else params))
        self.browser.send("Input.dispatchKeyEvent", type="keyUp", **params)

    def command(self, letter, command):
        """Ctrl and a letter, with the editing command the browser gives it."""
        code = ord(letter.upper())
        self.browser.send("Input.dispatchKeyEvent", type="rawKeyDown", key=letter, code="Key" + letter.upper(),
                          modifiers=2, windowsVirtualKeyCode=code, commands=[command])
        self.browser.send("Input.dispatchKeyEvent", type="keyUp", key=letter, code="Key" + letter.upper(),
                          modifiers=2, windowsVirtualKeyCode=code)

    def click(self, name):
        if name in self.program.pictures:
            # A hidden picture has no box on the page: where it shows is the table's.
            x, y, w, h = self.cases["screenshot"]["pictures"]["boxes"][self.program.pictures.index(name)]
            left, top, _, _ = self.browser.rect(".frame-form")
            self.browser.click_at(left + x + w / 2, top + y + h / 2)
        else:
            self.page.click(self.names[name])

    def do(self, step):
        kind = step[0]
        b = self.browser
        if kind == "start":
            self.start()
        elif kind == "click":
            self.click(step[1])
        elif kind == "fill":
            self.click(step[1])
            b.select_all()
            if step[2]:
                b.type(step[2])
            else:
                b.key("Backspace")
        elif kind == "type":
            self.key("End")
            b.type(step[1])
        elif kind == "paste":
            self.click(step[1])
            b.select_all()
            self.command("c", "copy")
            self.click(step[2])
            self.key("End")
            self.command("v", "paste")
        elif kind == "key":
            self.key(step[1])
        elif kind == "box":
            self.key(step[1])

    def after(self, expected):
        pass

    # What a person perceives ---------------------------------------------------------------

    def perceive(self):
        p = self.program
        found = self.browser.evaluate("""(names => {
            const form = document.querySelector('.frame-form');
            const ended = !document.getElementById('frame-ended').hidden;
            if (ended || !form) return {ended: true};
            const at = n => document.querySelector('[data-name="' + n + '"]');
            const dialog = document.querySelector('dialog');
            return {
                values: names.boxes.map(n => at(n).value),
                captions: names.labels.map(n => at(n).textContent),
                shown: names.pictures.map(n => !at(n).hidden && at(n).getClientRects().length > 0),
                focus: document.activeElement.dataset.name || document.activeElement.tagName,
                error: dialog && dialog.open ? dialog.querySelector('p').textContent : null};
        })(%s)""" % json.dumps({k: [self.names[n] for n in getattr(p, k)] for k in ("boxes", "labels", "pictures")}))
        if found.get("ended"):
            return {"ended": True, "status": 0}
        return {"texts": dict(zip(p.boxes, found["values"])), "captions": dict(zip(p.labels, found["captions"])),
                "shown": dict(zip(p.pictures, found["shown"])),
                "focus": self.spoken.get(found["focus"], found["focus"]), "error": found["error"], "ended": False}

    def pixel_failures(self, expected):
        if expected["ended"] or expected["error"] is not None:
            return []
        shot = pixels.decode(base64.b64decode(self.browser.send("Page.captureScreenshot", format="png")["data"]))
        failures = []
        for label, caption in expected["captions"].items():
            # In the page's pixels, as the screenshot is: the client area lies below the title bar.
            box = tuple(round(v) for v in self.browser.rect('[data-name="%s"]' % self.names[label]))
            if caption:
                failures += screen.caption_failures(shot, box, PEACH, "%s %r" % (label, caption))
            elif screen.ink(shot, box, PEACH)[0] is not None:
                failures.append("%s shows ink with no caption" % label)
        if expected["shown"]:
            left, top = (round(v) for v in self.browser.rect(".frame-form")[:2])
            boxes = self.cases["screenshot"]["pictures"]["boxes"]
            failures += screen.picture_failures(
                shot, [(name, shown, (x + left, y + top, w, h))
                       for (name, shown), (x, y, w, h) in zip(expected["shown"].items(), boxes)],
                shot[(left + 2, top + 2)])
        return failures

    def memory(self):
        """The private memory of the page's renderer processes."""
        total = 0
        pending = [self.browser.process.pid]
        while pending:
            pid = pending.pop()
            pending += memory.children(pid)
            try:
                with open("/proc/%d/cmdline" % pid, "rb") as f:
                    renderer = b"--type=renderer" in f.read()
            except OSError:
                continue
            if renderer:
                total += memory.private_bytes(pid) or 0
        return total or None
