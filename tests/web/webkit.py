# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Debian's WebKitGTK MiniBrowser, driven by WebKitWebDriver (W3C WebDriver over HTTP).

The same small interface as browser.Browser: open a page, evaluate, real keys and clicks
(WebDriver actions), screenshots and the page's console messages. MiniBrowser has no
headless mode: it runs on a private Xvfb of the test's own, in the C locale, whose language
("C") is no language tag. Its console messages are kept by the page itself (Server).
"""

import base64
import io
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time
import urllib.error
import urllib.request

from support import browser, pixels, webdriver
from support.browser import DEADLINE, MINIMUM_FONT, RUNNING, Failure, check, wait_for  # noqa: F401 (check: used by the tests)

from support import screen

DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

# A reader's settings as MiniBrowser takes them: its command line sets only the WebKitSettings
# of a boolean or a text, so a number (the minimum font size) comes from the [websettings] group
# of its configuration file. WebKit has no forced colours mode, nor a setting for one: its
# forced-colors media feature is "none" whatever the system's theme.
MINIBROWSER_SETTINGS = {"minimum-font": "[websettings]\nminimum-font-size=%d\n" % MINIMUM_FONT}
# And those that are the desktop's: WebKitGTK asks pages for dark under a dark GTK theme, the one
# a person picks in the desktop's settings (its settings.ini). gtk-application-prefer-dark-theme
# there, with the light theme, leaves MiniBrowser's pages light.
GTK_SETTINGS = {"dark": "[Settings]\ngtk-theme-name=Adwaita-dark\n"}
READER_SETTINGS = {**MINIBROWSER_SETTINGS, **GTK_SETTINGS}


# WebDriver over HTTP reports no console messages, and in automation MiniBrowser writes none
# on its output: a recorder, the page's first script, keeps them. It only adds to what the
# console does, so the page runs as it would without it.
RECORDER = b"""<script>(() => {
  const kept = window.frameConsole = [];
  for (const level of ['error', 'warn', 'assert']) {
    const original = console[level];
    console[level] = function (...args) {
      if (level !== 'assert' || !args[0]) kept.push([level, args.map(String).join(' ')]);
      return original.apply(console, args);
    };
  }
  addEventListener('error', e => kept.push(['error', 'uncaught: ' + e.message]), true);
  addEventListener('unhandledrejection', e => kept.push(['error', 'unhandled rejection: ' + e.reason]));
})();</script>
"""


class Server(browser.Server):
    """The pages of one folder served as browser.Server serves them, each with the recorder first."""

    def __init__(self, folder):
        super().__init__(folder)
        handler = self.httpd.RequestHandlerClass

        def serve(request, client, server):
            return Recording(request, client, server, directory=folder)

        class Recording(handler.func):
            def send_head(self):
                found = super().send_head()
                if found is None or not self.path.split("?")[0].endswith(".html"):
                    return found
                page = found.read()
                found.close()
                body = page.replace(b"<head>", b"<head>\n" + RECORDER, 1)
                return io.BytesIO(body)

            def send_header(self, name, value):
                if name.lower() == "content-length" and self.path.split("?")[0].endswith(".html"):
                    value = str(int(value) + len(RECORDER) + 1)
                super().send_header(name, value)

        self.httpd.RequestHandlerClass = serve


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WebKit(webdriver.Actions):
    """One MiniBrowser on a private X server, with a fresh data folder, and its page."""

    engine = "webkit"

    def __init__(self, lang="en-US", width=1000, height=700, reader=None):
        check(reader is None or reader in READER_SETTINGS, "WebKitGTK has no reader's setting %r" % reader)
        self.home = tempfile.mkdtemp(prefix="web-e2e-webkit-")
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        self.xvfb, self.display = screen.start_xvfb(size=(width + 200, height + 200))
        display = self.display
        # Its own home, caches and settings: nothing of the user's shapes what the page shows.
        env = dict(os.environ, DISPLAY=display, HOME=self.home, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"), XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"), LANG="C.UTF-8", LANGUAGE=lang.replace("-", "_"),
                   NO_AT_BRIDGE="1", GTK_A11Y="none")
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.output = []
        self._seen = 0
        self.driver = None
        self.viewport = None
        try:
            self._start(env, reader)
            self.call("POST", "/window/rect", width=width, height=height)
        except BaseException:
            self.close()
            raise

    def _start(self, env, reader):
        if reader in GTK_SETTINGS:
            gtk = os.path.join(env["XDG_CONFIG_HOME"], "gtk-3.0")
            os.makedirs(gtk)
            with open(os.path.join(gtk, "settings.ini"), "w") as f:
                f.write(GTK_SETTINGS[reader])
        self.port = free_port()
        self.driver = subprocess.Popen([DRIVER, "--port=%d" % self.port], stdin=subprocess.DEVNULL,
                                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
        self._reader = threading.Thread(target=self._keep_output, daemon=True)
        self._reader.start()
        self.session = None
        options = {"binary": MINIBROWSER, "args": ["--automation"]}
        if reader in MINIBROWSER_SETTINGS:
            config = os.path.join(self.home, "minibrowser.ini")
            with open(config, "w") as f:
                f.write(MINIBROWSER_SETTINGS[reader])
            options["args"].append("--config=" + config)
        answer = wait_for("WebKitWebDriver to start a session", lambda: self._new_session(options))
        self.session = answer["sessionId"]

    def _new_session(self, options):
        try:
            return self._request("POST", "/session", {"capabilities": {"alwaysMatch": {
                "webkitgtk:browserOptions": options}}})
        except (urllib.error.URLError, ConnectionError):
            if self.driver.poll() is not None:
                raise Failure("WebKitWebDriver ended: %s" % "\n".join(self.output[-20:]))
            return None

    def _keep_output(self):
        for line in self.driver.stdout:
            self.output.append(line.decode(errors="replace").rstrip("\n"))

    def close(self):
        if self.driver:
            if self.session:
                try:
                    self.call("DELETE", "")
                except (Failure, OSError):
                    pass
            self.driver.terminate()
            try:
                self.driver.wait(10)
            except subprocess.TimeoutExpired:
                self.driver.kill()
                self.driver.wait()
            self._reader.join()
        screen.stop(self.xvfb)
        shutil.rmtree(self.home, ignore_errors=True)

    # The protocol --------------------------------------------------------------------------

    def _request(self, method, path, body=None):
        data = json.dumps(body if body is not None else {}).encode() if method == "POST" else None
        request = urllib.request.Request("http://127.0.0.1:%d%s" % (self.port, path), data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=DEADLINE) as answer:
                return json.loads(answer.read())["value"]
        except urllib.error.HTTPError as error:
            raise Failure("%s %s: %s" % (method, path, error.read().decode(errors="replace")[:2000]))

    def call(self, method, path, **body):
        return self._request(method, "/session/%s%s" % (self.session, path), body)

    # The page ------------------------------------------------------------------------------

    def open(self, url, ready=RUNNING):
        self._seen = len(self.output)
        started = time.monotonic()
        self.call("POST", "/url", url=url)
        wait_for("the page at " + url, lambda: self.evaluate(ready))
        took = time.monotonic() - started
        if self.viewport is None:
            # The page has nothing in its top layer yet: what the driver shows of the viewport
            # is on the screen as it is, somewhere below MiniBrowser's tool bar.
            self.viewport = wait_for("the viewport's picture on the screen", lambda: locate(
                pixels.decode(base64.b64decode(self.call("GET", "/screenshot"))), self._screen()))
        return took

    def evaluate(self, expression):
        # Evaluated as a script of the page, in its global scope; a promise is waited for.
        answer = self.call("POST", "/execute/async", args=[expression], script="""
            const done = arguments[arguments.length - 1];
            try {
                Promise.resolve((0, eval)(arguments[0])).then(v => done({value: v}),
                                                             e => done({error: String(e)}));
            } catch (e) { done({error: String(e)}); }""")
        if "error" in answer:
            raise Failure("%s: %s" % (expression, answer["error"]))
        return answer.get("value")

    def messages(self):
        """The page's console messages and uncaught errors so far, as (level, text), as the
        recorder that Server puts first into each page kept them."""
        try:
            return [tuple(m) for m in self.evaluate("window.frameConsole || []")]
        except Failure:
            return [("error", "the page cannot be asked for its console")]

    def problems(self):
        """Console errors and warnings and uncaught exceptions so far."""
        return ["%s: %s" % m for m in self.messages() if m[0] in ("error", "warning", "warn")]

    def console(self, kind):
        return [text for level, text in self.messages() if level == kind]

    # Input ---------------------------------------------------------------------------------

    def _actions(self, *sources):
        self.call("POST", "/actions", actions=list(sources))
        self.call("DELETE", "/actions")

    # What a person perceives ---------------------------------------------------------------

    def painted(self):
        """Once the page has painted two more frames: the driver's screenshot is of what WebKit
        last painted, which may not yet have what the page has just set (a result's caption)."""
        self.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))")

    def screenshot(self, path, clip=None):
        """A PNG of the page's viewport (or of clip, in CSS pixels), saved to path; returns its pixels."""
        self.painted()
        shot = pixels.decode(base64.b64decode(self.call("GET", "/screenshot")))
        if clip:
            x, y, w, h = clip
            check(x >= 0 and y >= 0 and x + w <= shot.width and y + h <= shot.height,
                  "%s is not within the %dx%d screenshot" % (clip, shot.width, shot.height))
        return pixels.save(shot, path, clip)

    def _screen(self):
        png = subprocess.run(["import", "-window", "root", "png:-"], env=dict(os.environ, DISPLAY=self.display),
                             check=True, capture_output=True).stdout
        return pixels.decode(png)

    def seen(self, path):
        """What a person sees of the page's viewport, as the X server shows it, saved to path;
        returns its pixels. The driver's screenshots are of the page as WebKit lays it out,
        and may leave out what it draws in the top layer (a modal dialog and its backdrop)."""
        # Once the page has painted, what the screen shows may still follow a frame or two
        # behind: it is taken once two pictures in a row agree.
        self.painted()
        shot = None
        for _ in range(20):
            shot, previous = self._screen(), shot
            if shot == previous:
                break
        return pixels.save(shot, path, self.viewport)


def locate(inner, outer):
    """Where the picture `inner` lies in `outer` pixel for pixel, as (left, top, width,
    height); None if it lies nowhere. One of its rows with the most colours is looked for on
    each of outer's rows, and each place found is compared whole."""
    def row(picture, y, left=0, width=None):
        start = (y * picture.width + left) * 4
        return picture.rgba[start:start + (width or picture.width) * 4]

    if inner.width > outer.width or inner.height > outer.height:
        return None
    def colours(y):
        line = row(inner, y)
        return len(set(line[i:i + 4] for i in range(0, len(line), 4)))

    key = max(range(0, inner.height, 4), key=colours)
    wanted = row(inner, key)
    for top in range(outer.height - inner.height + 1):
        line = row(outer, top + key)
        found = line.find(wanted)
        while found >= 0:
            left = found // 4
            if found % 4 == 0 and left + inner.width <= outer.width and all(
                    row(outer, top + y, left, inner.width) == row(inner, y) for y in range(inner.height)):
                return left, top, inner.width, inner.height
            found = line.find(wanted, found + 1)
    return None
