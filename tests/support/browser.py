# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's headless Chromium driven over the DevTools protocol, with the standard library only.

The browser is started by the test with a fresh profile and talks over --remote-debugging-pipe
(file descriptors 3 and 4, NUL-separated JSON). Input goes in as real input events (mouse
at a point, key presses, typed characters); what a person sees comes back as screenshots and
what a screen reader finds as the accessibility tree. The pages are served by the test on
127.0.0.1. Waits poll for an effect up to a generous deadline; they never assert speed.
"""

import base64
import functools
import http.server
import json
import os
import select
import shutil
import subprocess
import tempfile
import threading
import time

from . import pixels, runner
from .runner import DEADLINE, Failure, check  # noqa: F401 (used by the tests)

CHROMIUM = "/usr/bin/chromium"

# A page answers within milliseconds: poll it more often than a desktop.
wait_for = functools.partial(runner.wait_for, interval=0.02)

# The window is on the page from its first paint; this says the program runs it.
RUNNING = "performance.getEntriesByName('frame-running').length > 0"
# The window shows, whether or not the program runs yet.
WINDOW = "document.querySelector('.frame-form') !== null"

# The settings a reader with low vision makes once, in the browser, before any page opens; each
# engine's driver takes their names (reader=) and makes them as that engine's users do.
# "minimum-font": no text drawn smaller than MINIMUM_FONT CSS pixels. "forced-colours": the
# system's few colours in place of the page's (a high-contrast theme). "dark": the browser
# asks for dark pages (prefers-color-scheme: dark), as under a dark system theme.
MINIMUM_FONT = 20
READER_SETTINGS = ("minimum-font", "forced-colours", "dark")


class Server:
    """A static file server for one folder on a free port of 127.0.0.1, in a thread."""

    def __init__(self, folder):
        class Handler(http.server.SimpleHTTPRequestHandler):
            extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                                  **{".wasm": "application/wasm", ".js": "text/javascript",
                                     ".html": "text/html; charset=utf-8"})

            def log_message(self, *args):
                pass

        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=folder))
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium(profile, lang, *options):
    """Debian's Chromium with a fresh profile in `profile`, in language `lang`, quiet: nothing
    of its own to fetch, show or ask at first start; then `options`."""
    args = [CHROMIUM, "--disable-gpu", "--no-first-run", "--no-default-browser-check",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--disable-extensions", "--disable-dev-shm-usage", "--user-data-dir=" + profile,
            "--lang=" + lang, "--accept-lang=" + lang, *options]
    if os.geteuid() == 0:
        args.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    return args


class Browser:
    """One headless Chromium with a fresh profile and one page."""

    def __init__(self, lang="en-US", width=1000, height=700, scale=1, reader=None, options=()):
        check(reader in (None, *READER_SETTINGS), "no reader's setting %r" % reader)
        self.profile = tempfile.mkdtemp(prefix="web-e2e-profile-")
        if reader == "minimum-font":
            # The profile's setting, as a person sets it in the browser's own pages.
            os.makedirs(os.path.join(self.profile, "Default"))
            with open(os.path.join(self.profile, "Default", "Preferences"), "w") as f:
                json.dump({"webkit": {"webprefs": {"minimum_font_size": MINIMUM_FONT}}}, f)
        if reader == "dark":
            # Chromium's own switch for a dark system theme; headless honours it, for every page.
            options = ("--force-dark-mode", *options)
        commands_read, self._commands = os.pipe()
        self._answers, answers_write = os.pipe()
        args = chromium(self.profile, lang, "--headless", "--remote-debugging-pipe", "--hide-scrollbars",
                        "--font-render-hinting=none", *options)

        def plumb():
            os.dup2(commands_read, 3)
            os.dup2(answers_write, 4)
            # A pipe made on 3 itself (nothing else open yet) stays close-on-exec after dup2.
            os.set_inheritable(3, True)
            os.set_inheritable(4, True)

        self.log = tempfile.TemporaryFile()
        self.process = subprocess.Popen(args, preexec_fn=plumb, close_fds=False, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=self.log)
        os.close(commands_read)
        os.close(answers_write)
        self._next_id = 0
        self._buffer = b""
        self.events = []
        target = self.call("Target.createTarget", url="about:blank")["targetId"]
        self.session = self.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
        for domain in ("Page", "Runtime", "Log", "DOM", "CSS", "Accessibility"):
            self.send(domain + ".enable")
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale,
                  mobile=False)
        self.send("Emulation.setFocusEmulationEnabled", enabled=True)
        if reader == "forced-colours":
            # Headless, Chromium follows no system theme: its forced colours mode is turned on
            # for the page as a high-contrast theme turns it on, and holds for every page it opens.
            self.send("Emulation.setEmulatedMedia", features=[{"name": "forced-colors", "value": "active"}])

    def close(self):
        try:
            self.call("Browser.close")
        except (Failure, OSError):
            pass
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._commands)
        os.close(self._answers)
        shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol --------------------------------------------------------------------------

    def call(self, method, session=None, **params):
        self._next_id += 1
        message = {"id": self._next_id, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._commands, json.dumps(message).encode() + b"\0")
        while True:
            answer = self._read()
            if answer.get("id") == self._next_id:
                if "error" in answer:
                    raise Failure("%s: %s" % (method, answer["error"]))
                return answer.get("result", {})
            if "method" in answer:
                self.events.append(answer)

    def send(self, method, **params):
        """A command to the page."""
        return self.call(method, session=self.session, **params)

    def _read(self, deadline=DEADLINE):
        while b"\0" not in self._buffer:
            ready, _, _ = select.select([self._answers], [], [], deadline)
            if not ready:
                raise Failure("the browser does not answer")
            chunk = os.read(self._answers, 1 << 20)
            if not chunk:
                raise Failure("the browser went away")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def pump(self):
        """Collects the events that have arrived."""
        while True:
            ready, _, _ = select.select([self._answers], [], [], 0)
            if not ready and b"\0" not in self._buffer:
                return
            answer = self._read()
            if "method" in answer:
                self.events.append(answer)

    # The page ------------------------------------------------------------------------------

    def open(self, url, ready=RUNNING):
        self.events.clear()
        started = time.monotonic()
        self.send("Page.navigate", url=url)
        wait_for("the page at " + url, lambda: self.evaluate(ready))
        return time.monotonic() - started

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise Failure("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def problems(self):
        """Console errors and warnings, uncaught exceptions and failed loads so far."""
        self.pump()
        found = []
        for event in self.events:
            method, params = event["method"], event.get("params", {})
            if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "warning", "assert"):
                found.append("console %s: %s" % (params["type"], [a.get("value") for a in params["args"]]))
            elif method == "Runtime.exceptionThrown":
                found.append("exception: %s" % params["exceptionDetails"].get("text"))
            elif method == "Log.entryAdded" and params["entry"]["level"] in ("error", "warning"):
                found.append("log %s: %s" % (params["entry"]["level"], params["entry"]["text"]))
        return found

    def console(self, kind):
        self.pump()
        return [" ".join(str(a.get("value")) for a in e["params"]["args"]) for e in self.events
                if e["method"] == "Runtime.consoleAPICalled" and e["params"]["type"] == kind]

    def rect(self, selector):
        """An element's border box in CSS pixels of the page: (left, top, width, height)."""
        r = self.evaluate("(() => { const r = document.querySelector(%s).getBoundingClientRect();"
                          " return [r.left, r.top, r.width, r.height]; })()" % json.dumps(selector))
        check(r is not None, "no element " + selector)
        return tuple(r)

    def focused(self):
        return self.evaluate("document.activeElement && (document.activeElement.dataset.name ||"
                             " document.activeElement.id || document.activeElement.tagName)")

    # Input ---------------------------------------------------------------------------------

    def click_at(self, x, y):
        """A real left click: the mouse moves there, presses and releases."""
        self.send("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", buttons=1, clickCount=1)

    def click(self, selector):
        """A click at the centre of the element."""
        left, top, width, height = self.rect(selector)
        self.click_at(left + width / 2, top + height / 2)

    KEYS = {"Tab": 9, "Enter": 13, "Escape": 27, " ": 32, "Backspace": 8}

    def key(self, key, shift=False, repeats=0):
        """A key pressed and released; with repeats, held down that many repeats long."""
        code = self.KEYS[key]
        params = dict(key=key, code="Space" if key == " " else key, windowsVirtualKeyCode=code,
                      nativeVirtualKeyCode=code, modifiers=8 if shift else 0)
        text = {"Enter": "\r", " ": " "}.get(key)
        down = dict(params, text=text) if text else params
        for repeat in range(repeats + 1):
            self.send("Input.dispatchKeyEvent", type="keyDown" if text else "rawKeyDown", autoRepeat=repeat > 0,
                      **down)
        self.send("Input.dispatchKeyEvent", type="keyUp", **params)

    def type(self, text):
        """Each character as a key press that types it."""
        for c in text:
            code = ord(c.upper()) if c.isascii() and c.isalnum() else 0
            self.send("Input.dispatchKeyEvent", type="keyDown", key=c, text=c, unmodifiedText=c,
                      windowsVirtualKeyCode=code)
            self.send("Input.dispatchKeyEvent", type="keyUp", key=c, windowsVirtualKeyCode=code)

    def select_all(self):
        self.send("Input.dispatchKeyEvent", type="rawKeyDown", key="a", code="KeyA", modifiers=2,
                  windowsVirtualKeyCode=65, commands=["selectAll"])
        self.send("Input.dispatchKeyEvent", type="keyUp", key="a", code="KeyA", modifiers=2,
                  windowsVirtualKeyCode=65)

    # What a person perceives ---------------------------------------------------------------

    def screenshot(self, path, clip=None):
        """A PNG of the page (or of clip, in CSS pixels), saved to path; returns its pixels."""
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(x=clip[0], y=clip[1], width=clip[2], height=clip[3], scale=1)
        data = base64.b64decode(self.send("Page.captureScreenshot", **params)["data"])
        with open(path, "wb") as f:
            f.write(data)
        return pixels.read(path)

    def accessibility(self):
        """The accessibility tree as [(role, name, description, {property: value})]."""
        nodes = self.send("Accessibility.getFullAXTree")["nodes"]
        found = []
        for node in nodes:
            if node.get("ignored"):
                continue
            properties = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
            found.append((node.get("role", {}).get("value"), node.get("name", {}).get("value", ""),
                          node.get("description", {}).get("value", ""), properties))
        return found

    def fonts(self, selector):
        """The faces the browser really drew an element's text with: [(family, custom?)]."""
        root = self.send("DOM.getDocument")["root"]["nodeId"]
        node = self.send("DOM.querySelector", nodeId=root, selector=selector)["nodeId"]
        fonts = self.send("CSS.getPlatformFontsForNode", nodeId=node)["fonts"]
        return [(f["familyName"], f["isCustomFont"]) for f in fonts]

