# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Real input for the browsers driven by a W3C WebDriver (Firefox's BiDi agent, WebKit's
WebKitWebDriver): both take the same actions, each sends them its own way (`_actions`). With
the layout questions Chromium's driver answers (rect, focused), every engine's driver offers the
tests one interface."""

from . import browser

KEYS = {"Tab": "\ue004", "Enter": "\ue007", "Escape": "\ue00c", "Backspace": "\ue003", " ": " "}
SHIFT, CONTROL = "\ue008", "\ue009"


class Actions:
    """Mixed into a driver that has evaluate() and _actions(*sources)."""

    rect = browser.Browser.rect
    focused = browser.Browser.focused

    def click_at(self, x, y):
        """A real left click: the mouse moves there, presses and releases."""
        self._actions({"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": [{"type": "pointerMove", "x": round(x), "y": round(y), "origin": "viewport"},
                                   {"type": "pointerDown", "button": 0}, {"type": "pointerUp", "button": 0}]})

    def click(self, selector):
        left, top, width, height = self.rect(selector)
        self.click_at(left + width / 2, top + height / 2)

    def _keys(self, actions):
        self._actions({"type": "key", "id": "keyboard", "actions": actions})

    def key(self, key, shift=False, repeats=0):
        """A key pressed and released; with repeats, held down that many repeats long."""
        code = KEYS[key]
        actions = [{"type": "keyDown", "value": SHIFT}] if shift else []
        actions += [{"type": "keyDown", "value": code}] * (repeats + 1) + [{"type": "keyUp", "value": code}]
        if shift:
            actions.append({"type": "keyUp", "value": SHIFT})
        self._keys(actions)

    def type(self, text):
        self._keys([a for c in text for a in ({"type": "keyDown", "value": c}, {"type": "keyUp", "value": c})])

    def select_all(self):
        self._keys([{"type": "keyDown", "value": CONTROL}, {"type": "keyDown", "value": "a"},
                    {"type": "keyUp", "value": "a"}, {"type": "keyUp", "value": CONTROL}])
