# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The steps as real X input to the Qt programs in the tests' own Xvfb, and what a person
perceives read back over AT-SPI and from screenshots."""

from gi.repository import Atspi, GLib

import memory
import xsteps
from support import screen
from support.desktop import Desktop, Reader

PEACH = (255, 224, 192)


class QtDriver:
    kinds = {"close", "box_close", "paste"}

    def __init__(self, program, executable, shots):
        self.program = program
        self.executable = executable
        self.desktop = Desktop(shots)
        self.cases = screen.cases(program.__name__.lower())
        self.box_window = None

    def close(self):
        self.desktop.close()

    def start(self):
        # Only the one this driver started, by its own process.
        old = self.desktop.program
        if old and old.poll() is None:
            screen.stop(old)
        self.desktop.start(self.executable)
        self.reader = Reader(self.program.title, self.desktop.program.pid)
        r = self.reader
        self.nodes = {name: r.spoken(name) for name in self.program.buttons + self.program.boxes +
                      self.program.labels + self.program.pictures}
        for name in self.program.passive:
            if name not in self.nodes:
                self.nodes[name] = r.named("label", name)
        self.box_window = None

    # Input ---------------------------------------------------------------------------------

    def click(self, name):
        if name in self.program.pictures:
            # A hidden picture has no extents: where it shows is the table's.
            x, y, w, h = self.cases["screenshot"]["pictures"]["boxes"][self.program.pictures.index(name)]
        else:
            x, y, w, h = Reader.box(self.nodes[name])
        self.desktop.click(x + w // 2, y + h // 2)

    def type(self, text):
        if text:
            # Characters beyond ASCII need the slower pace to arrive (see the desktop notes).
            delay = "12" if text.isascii() else "40"
            self.desktop.xdotool("type", "--delay", delay, "--", text)

    def key(self, *keys):
        self.desktop.key(*keys)

    @property
    def display(self):
        return self.desktop.env["DISPLAY"]

    @property
    def window(self):
        return self.desktop.window

    def error_box(self):
        return self.error_window()

    def focus(self, box):
        self.desktop.focus(box)

    def do(self, step):
        xsteps.do(self, step)

    def after(self, expected):
        """Before the state is read: once the model's error box has gone, the keys go back to
        the window, as a window manager gives them back to the box's owner."""
        if expected["ended"] or expected["error"] is not None or not self.box_window:
            return
        try:
            screen.wait_for("the error box to close", lambda: not self.error_window())
        except screen.Failure:
            return  # the check that follows says what stayed
        self.desktop.focus(self.desktop.window)

    def reads(self, box, text):
        try:
            screen.wait_for("%s to read %r" % (box, text),
                            lambda: Atspi.Text.get_text(self.nodes[box], 0, -1) == text, deadline=2)
            return True
        except (screen.Failure, GLib.GError):
            return False

    def error_window(self):
        found = self.desktop.windows_named("^%s$" % self.program.title)
        self.box_window = found[0] if found else None
        return self.box_window

    # What a person perceives ---------------------------------------------------------------

    def perceive(self):
        try:
            return self._perceive()
        except GLib.GError as error:
            # The program is going: its objects leave the bus before it ends.
            return {"unreadable": str(error)}

    def _perceive(self):
        process = self.desktop.program
        if process.poll() is not None:
            return {"ended": True, "status": process.returncode}
        state = {"texts": {b: Atspi.Text.get_text(self.nodes[b], 0, -1) for b in self.program.boxes},
                 "captions": {label: self.nodes[label].get_name() for label in self.program.labels},
                 "shown": {p: Reader.showing(self.nodes[p]) for p in self.program.pictures},
                 "focus": None, "error": None, "ended": False}
        focus = [n for n in self.program.buttons + self.program.boxes
                 if self.nodes[n].get_state_set().contains(Atspi.StateType.FOCUSED)]
        state["focus"] = focus[0] if len(focus) == 1 else focus or None
        if self.error_window():
            message = self.reader.find(lambda n: n.get_role_name() == "label" and
                                       n.get_name().startswith("Ошибка выполнения"))
            state["error"] = message.get_name() if message else "(a box with no message)"
        return state

    def pixel_failures(self, expected):
        """What the screenshot shows against the model: each result caption drawn whole, or
        nothing where none is; each picture filling its box, or its box empty."""
        if expected["ended"] or expected["error"] is not None:
            return []
        pixels = self.desktop.pixels(self.shot())
        failures = []
        for label, caption in expected["captions"].items():
            box = Reader.box(self.nodes[label])
            if caption:
                failures += screen.caption_failures(pixels, box, PEACH, "%s %r" % (label, caption))
            elif screen.ink(pixels, box, PEACH)[0] is not None:
                failures.append("%s shows ink with no caption" % label)
        if expected["shown"]:
            boxes = self.cases["screenshot"]["pictures"]["boxes"]
            failures += screen.picture_failures(
                pixels, [(name, shown, box) for (name, shown), box in zip(expected["shown"].items(), boxes)],
                pixels[(2, 2)])
        return failures

    def shot(self):
        return self.desktop.screenshot("model", folder=self.desktop.runtime)

    def memory(self):
        process = self.desktop.program
        return memory.private_bytes(process.pid) if process and process.poll() is None else None
