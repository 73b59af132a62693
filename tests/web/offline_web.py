# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages as installable apps in headless Chromium: each program's manifest and its icons,
the version every page states, the window's title bar and the tab's title, the worker that
keeps the served pages for use offline, and the single-file pages, which have none of it.

    offline_web.py PAGES VERSION SHOTS SCENARIO
"""

import base64
import io
import json
import os
import re
import sys
import urllib.error
import urllib.request

from PIL import Image

from support.page import Page
from support.browser import Browser, Server, check, wait_for
from support.pixels import read as read_pixels
from support.runner import verdict
from support.screen import cases

EM_DASH = "\u2014"


def programs(pages):
    with open(os.path.join(pages, "programs.json")) as f:
        return json.load(f)


def head_version(browser):
    return browser.evaluate("(m => m && m.content)(document.querySelector('meta[name=version]'))")


def check_clean(browser, what):
    problems = browser.problems()
    check(not problems, "%s logged: %s" % (what, problems))


def served(server, path):
    """What the server answers for `path`: its bytes and type, or None and None."""
    try:
        with urllib.request.urlopen(server.url(path), timeout=30) as answer:
            return answer.read(), answer.headers.get_content_type()
    except urllib.error.HTTPError:
        return None, None


def inline_pictures(page):
    """The sizes of the PNGs a page holds as data URLs."""
    sizes = []
    for data in re.findall(r"data:image/png;base64,([A-Za-z0-9+/=]+)", page):
        with Image.open(io.BytesIO(base64.b64decode(data))) as image:
            sizes.append(image.size)
    return sizes


def manifest_scenario(pages, version, shots):
    """Each program's manifest is JSON naming the program, its page and version; every icon it
    names is served as a PNG of the size it states, 192 and 512 pixels among them, and none is
    inlined in a page; the page links it, Chromium reads it with no error and finds nothing
    that keeps it from installing the page."""
    server = Server(pages)

    def steps(browser):
        for program in programs(pages):
            target, name = program["target"], program["name"]
            path = os.path.join(pages, target + ".webmanifest")
            with open(path, encoding="utf-8") as f:
                manifest = json.load(f)
            for key, expected in (("name", name), ("short_name", name), ("start_url", target + ".html"),
                                  ("display", "standalone"), ("version", version)):
                check(manifest.get(key) == expected, "%s's manifest has %s %r" % (name, key, manifest.get(key)))
            for key in ("background_color", "theme_color"):
                check(len(manifest.get(key, "")) == 7 and manifest[key].startswith("#"),
                      "%s's manifest has %s %r" % (name, key, manifest.get(key)))
            sizes = set()
            for icon in manifest["icons"]:
                data, kind = served(server, icon["src"])
                check(data is not None, "%s's icon %s is not served" % (name, icon["src"]))
                with Image.open(io.BytesIO(data)) as image:
                    stated = "%dx%d" % image.size
                    check(image.format == "PNG" and icon["type"] == "image/png" and kind == "image/png",
                          "%s is %s served as %s, said to be %s" % (icon["src"], image.format, kind, icon["type"]))
                check(stated == icon["sizes"], "%s is %s, said to be %s" % (icon["src"], stated, icon["sizes"]))
                check(icon.get("purpose", "any") == "any", "%s is for %r" % (icon["src"], icon["purpose"]))
                sizes.add(stated)
            # The desktop's two, and what a browser wants before it offers to install the page.
            check({"16x16", "32x32", "192x192", "512x512"} <= sizes, "%s's icons are %s" % (name, sorted(sizes)))

            # The page shows only its small icons, and holds no large one of its own.
            for page in (target + ".html", "single/%s.html" % target):
                with open(os.path.join(pages, page), encoding="utf-8") as f:
                    inline = inline_pictures(f.read())
                check(inline and all(w <= 32 and h <= 32 for w, h in inline),
                      "%s holds pictures of %s" % (page, inline))

            browser.open(server.url(target + ".html"))
            check(head_version(browser) == version, "%s's page says version %r" % (name, head_version(browser)))
            read = browser.send("Page.getAppManifest")
            check(read["url"] == server.url(target + ".webmanifest"), "%s's page links %r" % (name, read["url"]))
            check(read["errors"] == [], "Chromium finds in %s's manifest: %s" % (name, read["errors"]))
            check(json.loads(read["data"]) == manifest, "%s's page is served another manifest" % name)
            # What keeps Chromium from offering to install the page, its icons first among them.
            errors = browser.send("Page.getInstallabilityErrors")["installabilityErrors"]
            check(errors == [], "Chromium would not install %s's page: %s" % (name, errors))
            check_clean(browser, name + "'s page")

    return verdict(steps, Browser, server.close)


def worker_state(browser):
    return browser.evaluate("navigator.serviceWorker.getRegistration().then(r => r && r.active &&"
                            " navigator.serviceWorker.controller ? r.active.state : null)")


def add(page, first, second):
    """2 and 3 typed into the boxes and Сложить! clicked, as a person does; what it shows."""
    for box, text in (("Text1", first), ("Text2", second)):
        page.click(box)
        page.browser.select_all()
        page.browser.type(text)
        wait_for("%s to read %s" % (box, text), lambda: page.value(box) == text)
    page.set_caption_marker("Label3")
    page.click(page.named("Сложить!"))
    return wait_for("the sum", lambda: page.changed("Label3"))


def worker_scenario(pages, version, shots):
    """Served from 127.0.0.1, the page installs its worker, which caches under a name with the
    version and removes the caches of its own older versions (and no one else's). Then, with
    the network off and the server gone, a reload shows the working window: 2 + 3 = 5, and so
    does the other program, cached by the same worker."""
    server = Server(pages)
    closed = []

    def close():
        if not closed:
            closed.append(True)
            server.close()

    def steps(browser):
        # Caches an older version left, and another app's on the same origin.
        browser.open(server.url("icons/numerel-16.png"), ready="document.readyState === 'complete'")
        browser.evaluate("Promise.all([caches.open('numerel-pictavo-0.99-0123'), caches.open('another-app')])"
                         ".then(() => true)")
        browser.open(server.url("numerel.html"))
        state = wait_for("the worker to be active and in control", lambda: worker_state(browser) == "activated")
        check(state, "no worker")
        names = wait_for("the old cache to go", lambda: (lambda n: "numerel-pictavo-0.99-0123" not in n and n)(
            browser.evaluate("caches.keys()")))
        ours = [n for n in names if n.startswith("numerel-pictavo-")]
        check(len(ours) == 1 and ours[0].startswith("numerel-pictavo-%s-" % version),
              "the worker's caches are %s" % names)
        check("another-app" in names, "the worker removed another app's cache: %s" % names)
        cached = browser.evaluate("caches.open(%s).then(c => c.keys()).then(k => k.map(r => new URL(r.url).pathname))"
                                  % json.dumps(ours[0]))
        for program in programs(pages):
            target = program["target"]
            with open(os.path.join(pages, target + ".webmanifest"), encoding="utf-8") as f:
                icons = [icon["src"] for icon in json.load(f)["icons"]]
            for name in [target + suffix for suffix in (".html", ".js", ".wasm", ".webmanifest")] + icons:
                check("/" + name in cached, "%s is not cached: %s" % (name, cached))
        check_clean(browser, "the first load")

        # Nothing but the worker can answer: no server, no network, and no HTTP cache, which
        # would otherwise hand the browser the files it fetched at the first load.
        close()
        browser.send("Network.enable")
        browser.send("Network.clearBrowserCache")
        browser.send("Network.setCacheDisabled", cacheDisabled=True)
        browser.send("Network.emulateNetworkConditions", offline=True, latency=0, downloadThroughput=-1,
                     uploadThroughput=-1)
        for program in programs(pages):
            browser.open(server.url(program["target"] + ".html"),
                         ready="document.querySelector('.frame-form') !== null &&"
                               " document.querySelector('.frame-form').style.visibility === ''")
            check(head_version(browser) == version, "offline, the page says version %r" % head_version(browser))
            if program["target"] == "numerel":
                page = Page(browser, None)
                shown = add(page, "2", "3")
                check(shown == "5", "offline, 2 + 3 shows %r" % shown)
                browser.screenshot(os.path.join(shots, "numerel-web-offline.png"))
            check_clean(browser, "offline, %s's page" % program["name"])

    return verdict(steps, Browser, close)


def titlebar_scenario(pages, version, shots):
    """Above the client area, as wide as it, a title bar shows the program's 16-pixel icon,
    pixel for pixel, and the caption in white on the bar's blue; screen readers find it not,
    the keys never reach it, a click on it leaves the focus where it was; the tab is titled
    with the caption and the program's name."""
    server = Server(pages)

    def steps(browser):
        for program in programs(pages):
            target, name = program["target"], program["name"]
            table = cases(target)
            width, height = table["client"]
            browser.open(server.url(target + ".html"))
            page = Page(browser, (0, 0, width, height))
            title = browser.evaluate("document.title")
            check(title == "Form1 %s %s" % (EM_DASH, name), "%s's tab is titled %r" % (name, title))
            bar = tuple(round(v) for v in browser.rect(".frame-titlebar"))
            check(bar[0] == page.origin[0] and bar[1] + bar[3] == page.origin[1] and bar[2] == width and bar[3] > 0,
                  "%s's title bar %s is not on top of its client area at %s" % (name, bar, page.origin))
            caption = browser.evaluate("document.querySelector('.frame-titlebar').textContent")
            check(caption == "Form1", "%s's title bar says %r" % (name, caption))

            browser.evaluate("document.fonts.ready.then(() => true)")
            shot = browser.screenshot(os.path.join(shots, "%s-web-titlebar.png" % target), bar)
            icon = read_pixels(os.path.join(pages, "icons", target + "-16.png"))
            x, y, w, h = (round(v) - o for v, o in zip(browser.rect(".frame-titlebar-icon"), bar[:2] + (0, 0)))
            check((w, h) == (16, 16), "%s's title bar icon is %dx%d" % (name, w, h))
            off = [(p, q) for p, q in ((i, j) for j in range(16) for i in range(16))
                   if icon.alpha((p, q)) == 255 and shot[x + p, y + q] != icon[p, q]]
            check(not off, "%s's title bar icon differs from its PNG at %s" % (name, off[:5]))
            cx, cy, cw, ch = (round(v) - o for v, o in zip(browser.rect(".frame-titlebar span"), bar[:2] + (0, 0)))
            ink = shot.count((cx, 0, cw, bar[3]), lambda c: min(c) > 200)
            check(ink > 15 and cx >= x + w, "%s's caption shows %d white pixels at x = %d" % (name, ink, cx))
            left, right = shot[1, bar[3] // 2], shot[bar[2] - 2, bar[3] // 2]
            check(max(left) < 140 and left[2] > left[0] + 80 and right[2] > right[0] + 80,
                  "%s's title bar is %s to %s, not a blue bar" % (name, left, right))

            tree = browser.accessibility()
            named = [(role, label) for role, label, _, _ in tree if label == "Form1" or role == "RootWebArea"]
            check(named == [("RootWebArea", title)], "%s's page reads as %s" % (name, named))
            focusable = browser.evaluate("[...document.querySelectorAll('.frame-titlebar, .frame-titlebar *')]"
                                         ".filter(e => e.tabIndex >= 0).length")
            check(focusable == 0, "%d parts of %s's title bar take the focus" % (focusable, name))
            before = page.focused()
            browser.click(".frame-titlebar span")
            check(page.focused() == before, "a click on %s's title bar moved the focus from %s to %s"
                  % (name, before, page.focused()))
            check_clean(browser, name + "'s page")

    return verdict(steps, Browser, server.close)


def file_scenario(pages, version, shots):
    """The single-file pages, opened from file://, state the version and show the title bar
    and the window, and have no manifest or worker: nothing is asked for and nothing logged."""
    def steps(browser):
        # Counts the page's attempts to register a worker, whatever the browser then makes of them.
        browser.send("Page.addScriptToEvaluateOnNewDocument", source="""window.frameWorkerRegistrations = 0;
            if ('serviceWorker' in navigator) {
                const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
                navigator.serviceWorker.register = (...args) => (++window.frameWorkerRegistrations, register(...args));
            }""")
        for program in programs(pages):
            path = os.path.join(pages, "single", program["target"] + ".html")
            browser.open("file://" + os.path.abspath(path),
                         ready="document.querySelector('.frame-form') !== null &&"
                               " document.querySelector('.frame-form').style.visibility === ''")
            check(head_version(browser) == version, "the single page says version %r" % head_version(browser))
            check(browser.evaluate("document.querySelector('link[rel=manifest]') === null"),
                  "the single page links a manifest")
            check(browser.evaluate("document.querySelector('.frame-titlebar').textContent") == "Form1",
                  "the single page has no title bar")
            attempts = browser.evaluate("window.frameWorkerRegistrations")
            check(attempts == 0, "the single page tried to register a worker %d times" % attempts)
            check(browser.send("Page.getAppManifest")["url"] == "", "Chromium finds a manifest")
            check_clean(browser, "the single page")

    return verdict(steps, Browser)


SCENARIOS = {"manifest": manifest_scenario, "worker": worker_scenario, "titlebar": titlebar_scenario,
             "file": file_scenario}


def main():
    pages, version, shots, scenario = sys.argv[1:5]
    os.makedirs(shots, exist_ok=True)
    return SCENARIOS[scenario](pages, version, shots)


if __name__ == "__main__":
    sys.exit(main())
