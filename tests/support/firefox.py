# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's Firefox ESR, headless, driven by its own WebDriver BiDi agent over a websocket.

The same small interface as browser.Browser: open a page, evaluate, real keys and clicks
(BiDi input actions), screenshots and the page's console messages. The browser is started
by the test with a fresh profile and its agent on a port of its own choosing, which it says
on its standard error.
"""

import asyncio
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile
import threading
import time

import websockets.client

from . import pixels, webdriver
from .browser import DEADLINE, MINIMUM_FONT, READER_SETTINGS, RUNNING, Failure, check, wait_for

FIREFOX = "/usr/bin/firefox-esr"

# Quiet at first start, and nothing fetched: the tests run offline.
PREFERENCES = {
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.region.network.url": "",
    "services.settings.server": "http://127.0.0.1:9/",
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "extensions.update.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "browser.tabs.warnOnClose": False,
    # Hidden scroll bars, as in the Chromium runs: a screenshot holds the page alone.
    "layout.testing.overlay-scrollbars.always-visible": False,
    "ui.useOverlayScrollbars": 1,
}

# A reader's settings as Firefox's own settings page makes them. It keeps a minimum font size
# for each language group and takes a page's group from its language: the pages are in Russian
# (x-cyrillic), their text typed in digits and Latin letters all the same. Colours overridden
# "always" are its forced colours mode, with or without a high-contrast theme. Websites'
# appearance set to dark (0) asks every page for dark, whatever the system's theme.
READER_PREFERENCES = {
    "minimum-font": {"font.minimum-size.x-cyrillic": MINIMUM_FONT, "font.minimum-size.x-western": MINIMUM_FONT},
    "forced-colours": {"browser.display.document_color_use": 2},
    "dark": {"layout.css.prefers-color-scheme.content-override": 0},
}


class Firefox(webdriver.Actions):
    """One headless Firefox ESR with a fresh profile and its first tab."""

    engine = "firefox"

    def __init__(self, lang="en-US", width=1000, height=700, scale=1, preferences=None, reader=None):
        check(reader in (None, *READER_SETTINGS), "no reader's setting %r" % reader)
        self.profile = tempfile.mkdtemp(prefix="web-e2e-firefox-")
        preferences = {**PREFERENCES, "intl.accept_languages": lang, "intl.locale.requested": lang,
                       **READER_PREFERENCES.get(reader, {}), **(preferences or {})}
        with open(os.path.join(self.profile, "user.js"), "w") as f:
            for name, value in preferences.items():
                f.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
        # The first page, an empty one in the profile: any but a blank one. Started on
        # about:blank (or its home page), the browser puts the focus in its address bar for an
        # address to be typed; the page then has no focus, and keys still reach its focused
        # element but activate nothing (Space or Enter on a button clicks nothing). A person's
        # page has the focus once it is loaded from the address bar.
        self.start = "file://" + os.path.join(self.profile, "start.html")
        with open(os.path.join(self.profile, "start.html"), "w") as f:
            f.write("<!DOCTYPE html><title>start</title>\n")
        self.log = tempfile.TemporaryFile()
        self.stderr = []
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--no-remote", "--profile", self.profile, "--remote-debugging-port", "0",
             self.start], stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.PIPE)
        address = self._address()
        self.loop = asyncio.new_event_loop()

        async def connect():
            return await websockets.client.connect(address + "/session", max_size=None, open_timeout=DEADLINE)

        self.socket = self.loop.run_until_complete(connect())
        self._next_id = 0
        self._seen = 0
        self.events = []
        self.call("session.new", capabilities={})
        self.context = self.call("browsingContext.getTree")["contexts"][0]["context"]
        self.call("session.subscribe", events=["log.entryAdded"])
        # scale: device pixels to a CSS pixel, as a page zoom or a high-density screen makes them.
        self.call("browsingContext.setViewport", context=self.context, viewport=dict(width=width, height=height),
                  **({"devicePixelRatio": scale} if scale != 1 else {}))
        wait_for("the first page to have the focus", self._focused_page)

    def _address(self):
        """The agent's address, from the line the browser writes once it listens."""
        started = time.monotonic()
        seen = b""
        while time.monotonic() - started < DEADLINE:
            line = self.process.stderr.readline()
            if not line:
                raise Failure("Firefox ended before its agent listened: %r" % seen[-2000:])
            seen += line
            found = re.search(rb"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                # The rest of what it says is kept, read on a thread so that it never blocks.
                self._drain = threading.Thread(target=self._keep_errors, daemon=True)
                self._drain.start()
                return found.group(1).decode()
        raise Failure("Firefox's agent does not listen")

    def _focused_page(self):
        if self.call("browsingContext.getTree")["contexts"][0]["url"] != self.start:
            return False
        return self.evaluate("document.hasFocus()")

    def _keep_errors(self):
        for line in self.process.stderr:
            self.stderr.append(line.decode(errors="replace").rstrip("\n"))

    def close(self):
        try:
            self.call("browser.close")
        except (Failure, OSError, websockets.exceptions.WebSocketException):
            pass
        try:
            self.loop.run_until_complete(self.socket.close())
        except (OSError, websockets.exceptions.WebSocketException):
            pass
        self.loop.close()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self._drain.join()
        shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol --------------------------------------------------------------------------

    def call(self, method, **params):
        self._next_id += 1
        self.loop.run_until_complete(self.socket.send(json.dumps({"id": self._next_id, "method": method,
                                                                  "params": params})))
        while True:
            answer = self._read(DEADLINE)
            if answer is None:
                raise Failure("Firefox does not answer %s" % method)
            if answer.get("id") == self._next_id:
                if answer.get("type") == "error":
                    raise Failure("%s: %s: %s" % (method, answer.get("error"), answer.get("message")))
                return answer.get("result", {})
            if answer.get("type") == "event":
                self.events.append(answer)

    def _read(self, timeout):
        try:
            return json.loads(self.loop.run_until_complete(asyncio.wait_for(self.socket.recv(), timeout)))
        except asyncio.TimeoutError:
            return None

    def pump(self):
        while True:
            answer = self._read(0.01)
            if answer is None:
                return
            if answer.get("type") == "event":
                self.events.append(answer)

    # The page ------------------------------------------------------------------------------

    def open(self, url, ready=RUNNING):
        self.events.clear()
        self._seen = len(self.stderr)
        started = time.monotonic()
        self.call("browsingContext.navigate", context=self.context, url=url, wait="complete")
        wait_for("the page at " + url, lambda: self.evaluate(ready))
        return time.monotonic() - started

    def evaluate(self, expression):
        result = self.call("script.evaluate", expression=expression, target={"context": self.context},
                           awaitPromise=True, resultOwnership="none")
        if result.get("type") == "exception":
            raise Failure("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return value(result["result"])

    def messages(self):
        """The page's console messages and uncaught errors so far, as (level, text)."""
        self.pump()
        found = [(e["params"]["level"], e["params"].get("text") or "") for e in self.events
                 if e["method"] == "log.entryAdded"]
        # What the script engine itself warns of (a deprecated WebAssembly instruction, say)
        # reaches no console event: Firefox writes it on its standard error. The browser's own
        # scripts' complaints, from its resource: and chrome: files, are not the page's.
        for line in self.stderr[self._seen:]:
            said = re.match(r"JavaScript (warning|error): (.*)", line)
            if said and not re.match(r"(resource|chrome|moz-extension)://", said.group(2)):
                found.append(("warn" if said.group(1) == "warning" else "error", said.group(2)))
        return found

    def problems(self):
        """Console errors and warnings and uncaught exceptions so far."""
        return ["%s: %s" % m for m in self.messages() if m[0] in ("error", "warn", "warning")]

    def console(self, kind):
        level = {"warning": "warn"}.get(kind, kind)
        return [text for found, text in self.messages() if found == level]

    # Input ---------------------------------------------------------------------------------

    def _actions(self, *sources):
        self.call("input.performActions", context=self.context, actions=list(sources))

    # What a person perceives ---------------------------------------------------------------

    def screenshot(self, path, clip=None):
        """A PNG of the page's viewport (or of clip, in CSS pixels), saved to path; returns its pixels."""
        params = dict(context=self.context, origin="viewport")
        if clip:
            params["clip"] = dict(type="box", x=clip[0], y=clip[1], width=clip[2], height=clip[3])
        data = base64.b64decode(self.call("browsingContext.captureScreenshot", **params)["data"])
        with open(path, "wb") as f:
            f.write(data)
        return pixels.decode(data)


def value(remote):
    """A BiDi remote value as plain Python."""
    kind = remote.get("type")
    if kind in ("undefined", "null"):
        return None
    if kind == "array":
        return [value(v) for v in remote.get("value", [])]
    if kind == "object":
        return {k if isinstance(k, str) else value(k): value(v) for k, v in remote.get("value", [])}
    if kind == "number":
        v = remote["value"]
        if isinstance(v, str):
            return float(v.replace("Infinity", "inf"))  # NaN, -0, Infinity come as strings
        return v
    return remote.get("value")

