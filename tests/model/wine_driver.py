# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The steps as real X input to the Windows programs under Wine, in a private Xvfb and a fresh
prefix. Wine offers no screen reader's bus: what a person perceives is read back by the Win32
test driver in its state mode, a line of JSON each time it is asked, and from X screenshots."""

import json
import os
import subprocess

import memory
import xsteps
from support import screen
from support.wine import Wine

PEACH = (255, 224, 192)


class WineDriver:
    kinds = {"close", "box_close", "paste"}

    def __init__(self, program, executable, wintest, shots):
        self.program = program
        self.executable = executable
        self.shots = shots
        os.makedirs(shots, exist_ok=True)
        self.name = program.__name__.lower()
        self.wine = Wine()
        self.env = self.wine.env
        self.process = None
        self.last = None
        # One reader for the whole run: Wine starts a program in about a second.
        self.reader = subprocess.Popen(["wine", wintest, "state", self.name], env=self.env, stdin=subprocess.PIPE,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                                       encoding="utf-8")

    def close(self):
        try:
            self.reader.stdin.close()
            self.reader.wait(30)
        except (OSError, subprocess.TimeoutExpired):
            self.reader.kill()
        self._stop()
        self.wine.close()

    def _stop(self):
        if self.process and self.process.poll() is None:
            screen.stop(self.process)

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, text=True, capture_output=True).stdout.strip()

    def x_window(self, title):
        found = self.xdotool("search", "--onlyvisible", "--name", "^%s$" % title).split()
        return found[0] if found else None

    def read(self):
        self.reader.stdin.write("\n")
        self.reader.stdin.flush()
        line = self.reader.stdout.readline()
        if not line:
            raise screen.Failure("the state reader ended")
        return json.loads(line)

    def reads(self, box, text):
        try:
            screen.wait_for("%s to read %r" % (box, text),
                            lambda: (self.read().get("texts") or {}).get(box) == text, deadline=2)
            return True
        except screen.Failure:
            return False

    def start(self):
        self._stop()
        self.process = subprocess.Popen(["wine", self.executable], env=self.env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.window = screen.wait_for("the window", lambda: self.read().get("window") and self.x_window("Form1"))
        # Wine gives its window the X focus itself; given by xdotool as well, it would take the
        # pointer's clicks no more.
        self.last = screen.wait_for("the window's controls", lambda: self._read_whole())

    def _read_whole(self):
        found = self.read()
        return found if found.get("window") and len(found["at"]) >= len(self.program.buttons) else None

    # Input ---------------------------------------------------------------------------------

    def click(self, name):
        x, y, w, h = self.last["at"][name]
        self.xdotool("mousemove", "--sync", str(x + w // 2), str(y + h // 2))
        self.xdotool("click", "1")

    def key(self, *keys):
        self.xdotool("key", *keys)

    def type(self, text):
        if text:
            # Characters beyond ASCII need the slower pace to arrive (see the desktop notes).
            self.xdotool("type", "--delay", "12" if text.isascii() else "40", "--", text)

    @property
    def display(self):
        return self.env["DISPLAY"]

    def error_box(self):
        return screen.wait_for("the error box", lambda: self.x_window(self.program.title))

    def focus(self, box):
        self.xdotool("windowfocus", "--sync", box)

    def do(self, step):
        xsteps.do(self, step)

    def after(self, expected):
        # Wine gives the focus back to the window once its box has gone.
        pass

    # What a person perceives ---------------------------------------------------------------

    def perceive(self):
        if self.process.poll() is not None:
            return {"ended": True, "status": self.process.returncode}
        found = self.read()
        if not found.get("window"):
            return {"unreadable": "no window Form1"}
        self.last = found
        p = self.program
        return {"texts": {b: found["texts"].get(b) for b in p.boxes},
                "captions": {label: found["captions"].get(label) for label in p.labels},
                "shown": {name: found["shown"].get(name) for name in p.pictures},
                "focus": found["focus"], "error": found["error"], "ended": False}

    def pixel_failures(self, expected):
        """What the screen shows against the model, as the Qt driver reads it."""
        if expected["ended"] or expected["error"] is not None:
            return []
        path = os.path.join(self.wine.prefix, "model.png")
        subprocess.run(["import", "-window", "root", path], env=self.env, check=True)
        pixels = screen.pixels(path)
        failures = []
        for label, caption in expected["captions"].items():
            box = tuple(self.last["at"][label])
            if caption:
                failures += screen.caption_failures(pixels, box, PEACH, "%s %r" % (label, caption))
            elif screen.ink(pixels, box, PEACH)[0] is not None:
                failures.append("%s shows ink with no caption" % label)
        if expected["shown"]:
            left, top = self.last["client"]
            failures += screen.picture_failures(
                pixels, [(name, shown, self.last["at"][name]) for name, shown in expected["shown"].items()],
                pixels[(left + 2, top + 2)])
        return failures

    def memory(self):
        if not self.process or self.process.poll() is not None:
            return None
        return memory.private_bytes(self.process.pid)
