# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser pages: bytes transferred (gzipped), navigation to the first painted window in a
fresh profile and on reload, and to the pictures decoded, in Debian's headless Chromium and
Firefox ESR on 127.0.0.1; the pages are those the build's programs.json lists. Reports
figures; never fails on them.

    web.py --pages build/web --out results.json [--rounds 15] [--browsers chromium,firefox] [--readme README.md]
"""

import argparse
import datetime
import gzip
import json
import os
import re
import shutil
import statistics
import sys
import tempfile

from run import median_interval
from support import programs
from support.browser import Browser, Server, wait_for
from support.firefox import Firefox
from support.screen import cases, put_in_readme

# The window is in the page's first paint; the page is ready once the program runs it.
READY = "performance.getEntriesByName('frame-running').length > 0"
# A person reloads a page they have been using: by then its service worker, which the page
# registers once loaded, has installed and answers the reload. Reloading before that raced
# the worker's install (its start and its fetch of every file) against the reload's paint.
SETTLED = "navigator.serviceWorker.controller !== null"
# A reload is a few milliseconds of work inside 40-60 ms of the browser's own, which moves by
# more than that from one fresh browser to the next: each browser reloads its page this many
# times, and its median stands for it.
RELOADS = 7
DECODED = "(performance.getEntriesByName('frame-pictures-decoded')[0] || {}).startTime"
# The floor: what the same browser takes to paint a line of text on a page with nothing else.
EMPTY = '<!doctype html><html lang="ru"><head><meta charset="utf-8"><link rel="icon" href="data:,"><title>Пусто</title></head><body><p>Пусто</p></body></html>'


def static_page(pages, name, scratch):
    """The page with the same markup and faces and no program: what a reload of the page
    itself costs, without its code."""
    with open(os.path.join(pages, name + ".html"), encoding="utf-8") as f:
        page = f.read()
    # The faces are made by a script of their own: it stays.
    page = re.sub(r'<script\b(?! id="frame-faces").*?</script>', "", page, flags=re.S)
    page = re.sub(r'<link rel="preload"[^>]*>', "", page)
    with open(os.path.join(scratch, name + "-static.html"), "w", encoding="utf-8") as f:
        f.write(page)


def above(values, floors):
    """Each round's figure less its floor's of the same round: the median, with its interval."""
    differences = [v - f for v, f in zip(values, floors)]
    row = {"median": statistics.median(differences), "rounds": len(differences)}
    interval = median_interval(differences)
    if interval:
        row["low"], row["high"] = interval
    return row


def shown(row):
    return "%+.1f (%+.1f to %+.1f)" % (row["median"], row["low"], row["high"]) if "low" in row else "%+.1f" % row["median"]


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def page_bytes(pages, name):
    files = [os.path.join(pages, name + ext) for ext in (".html", ".js", ".wasm")]
    single = os.path.join(pages, "single", name + ".html")
    return {"raw": sum(os.path.getsize(f) for f in files), "gzip": sum(gzipped(f) for f in files),
            "wasm_gzip": gzipped(files[2]), "single_file_gzip": gzipped(single) if os.path.exists(single) else None}


def paint_event(browser):
    browser.pump()
    return next((e["params"] for e in browser.events if e["method"] == "Page.lifecycleEvent"
                 and e["params"]["name"] == "firstContentfulPaint"), None)


def chromium_paint(browser, url, reload=False, ready=READY):
    """Navigation start to the first contentful paint, in ms.

    The page's own paint timing is coarsened to 4 ms, and rounded up; the protocol's paint
    event and navigation start share one fine clock. Waiting for the event, rather than
    asking the page, also leaves the page's main thread alone while it starts."""
    browser.events.clear()
    if reload:
        browser.send("Page.reload")
    else:
        browser.send("Page.navigate", url=url)
    painted = wait_for("the first paint", lambda: paint_event(browser))
    wait_for("the window", lambda: browser.evaluate(ready))
    metrics = {m["name"]: m["value"] for m in browser.send("Performance.getMetrics")["metrics"]}
    return (painted["timestamp"] - metrics["NavigationStart"]) * 1000


def chromium(url, ready, pictures, settled):
    """One fresh Chromium: the page's first paint, its pictures decoded (with pictures) and the
    median of its first paints on reload once `settled`, in ms."""
    browser = Browser()  # a fresh profile each round
    try:
        browser.send("Page.setLifecycleEventsEnabled", enabled=True)
        browser.send("Performance.enable", timeDomain="timeTicks")
        fresh = chromium_paint(browser, url, ready=ready)
        decoded = wait_for("the pictures", lambda: browser.evaluate(DECODED)) if pictures else None
        wait_for("the page to settle", lambda: browser.evaluate(settled))
        return fresh, decoded, statistics.median(chromium_paint(browser, url, reload=True, ready=ready)
                                                 for _ in range(RELOADS))
    finally:
        browser.close()


# Firefox has no protocol event for a paint: the page's own entry says when it painted (not
# when the frame was presented, which it leaves null). The profile's clocks are not coarsened,
# so that entry is to 0.01 ms rather than whole ones.
FIREFOX_PREFERENCES = {"privacy.reduceTimerPrecision": False}
PAINT_ENTRY = "(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"
HAS_PAINT_ENTRIES = "PerformanceObserver.supportedEntryTypes.includes('paint')"
# Where the paint entry is missing, the first animation frame after the load event stands for
# it, marked by a script the agent runs in every new document before the page's own.
AFTER_LOAD = "frame-bench-first-frame-after-load"
AFTER_LOAD_SCRIPT = ("() => addEventListener('load', () => requestAnimationFrame(() => performance.mark(%s)))"
                     % json.dumps(AFTER_LOAD))
CLOCKS = {
    "paint": ("the page's first-contentful-paint entry (PerformancePaintTiming), when Firefox painted it", PAINT_ENTRY),
    "frame": ("no paint entry in this Firefox: the first requestAnimationFrame after the load event instead",
              "(performance.getEntriesByName(%s)[0] || {}).startTime" % json.dumps(AFTER_LOAD)),
}


def firefox_paint(browser, url, clock, reload=False, ready=READY):
    """Navigation start to the page's clock, read once the window runs: nothing is evaluated in
    the page while it starts."""
    if reload:
        browser.call("browsingContext.reload", context=browser.context, wait="complete")
    else:
        browser.call("browsingContext.navigate", context=browser.context, url=url, wait="complete")
    wait_for("the window", lambda: browser.evaluate(ready))
    return wait_for("the first paint", lambda: browser.evaluate(CLOCKS[clock][1]))


def firefox(url, ready, pictures, settled, clocks):
    """One fresh Firefox, as chromium(); `clocks` gets the clock it was timed by."""
    browser = Firefox(preferences=FIREFOX_PREFERENCES)
    try:
        clock = "paint" if browser.evaluate(HAS_PAINT_ENTRIES) else "frame"
        if clock == "frame":
            browser.call("script.addPreloadScript", functionDeclaration=AFTER_LOAD_SCRIPT)
        clocks.add(clock)
        fresh = firefox_paint(browser, url, clock, ready=ready)
        decoded = wait_for("the pictures", lambda: browser.evaluate(DECODED)) if pictures else None
        wait_for("the page to settle", lambda: browser.evaluate(settled))
        return fresh, decoded, statistics.median(firefox_paint(browser, url, clock, reload=True, ready=ready)
                                                 for _ in range(RELOADS))
    finally:
        browser.close()


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "rounds": len(values)}


ENGINES = ("chromium", "firefox")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--browsers", default="chromium,firefox", help="which of chromium and firefox, in order")
    parser.add_argument("--readme")
    args = parser.parse_args()
    engines = args.browsers.split(",")
    unknown = set(engines) - set(ENGINES)
    if unknown or not engines:
        parser.error("no browser %s" % ", ".join(sorted(unknown)))

    server = Server(args.pages)
    scratch = tempfile.mkdtemp(prefix="web-bench-")
    with open(os.path.join(scratch, "empty.html"), "w", encoding="utf-8") as f:
        f.write(EMPTY)
    names = programs.targets(args.pages)
    for name in names:
        static_page(args.pages, name, scratch)
    floor = Server(scratch)
    results = {"date": datetime.date.today().isoformat(), "load_average": os.getloadavg()[0], "bytes": {},
               "browsers": engines}
    # The windows whose case table has pictures hidden at start are timed to their decoding too.
    with_pictures = {name for name in names if cases(name).get("hidden_at_start")}
    pages = {name: (server.url(name + ".html"), READY, SETTLED) for name in names}
    pages.update({name + "-static": (floor.url(name + "-static.html"), "document.body !== null", "true")
                  for name in names})
    pages["empty"] = (floor.url("empty.html"), "document.body !== null", "true")
    fresh, again, decoded = ({engine: {name: [] for name in pages} for engine in engines} for _ in range(3))
    clocks = set()
    measure = {"chromium": chromium, "firefox": lambda *page: firefox(*page, clocks)}
    try:
        for turn in range(args.rounds):
            # Interleaved, so that load changes hit every page alike; the browsers take turns
            # to go first, so that neither always follows the other.
            for engine in engines[turn % len(engines):] + engines[:turn % len(engines)]:
                for name, (url, ready, settled) in pages.items():
                    first, pictures, reload = measure[engine](url, ready, name in with_pictures, settled)
                    fresh[engine][name].append(first)
                    again[engine][name].append(reload)
                    if pictures is not None:
                        decoded[engine][name].append(pictures)
        for name in names:
            results["bytes"][name] = page_bytes(args.pages, name)
        for engine in engines:
            figures = results[engine] = {"fresh_ms": {}, "reload_ms": {}, "pictures_decoded_ms": {}}
            for name in pages:
                figures["fresh_ms"][name] = summary(fresh[engine][name])
                figures["reload_ms"][name] = summary(again[engine][name])
                if decoded[engine][name]:
                    figures["pictures_decoded_ms"][name] = summary(decoded[engine][name])
            # Each page's reload less the empty page's of the same round and browser: what the
            # page itself adds, with the machine's drift over the run taken out.
            figures["reload_over_empty_ms"] = {}
            figures["fresh_over_empty_ms"] = {}
            figures["reload_over_static_ms"] = {}
            for name in names:
                figures["reload_over_empty_ms"][name] = above(again[engine][name], again[engine]["empty"])
                figures["fresh_over_empty_ms"][name] = above(fresh[engine][name], fresh[engine]["empty"])
                figures["reload_over_static_ms"][name] = above(again[engine][name], again[engine][name + "-static"])
        if "firefox" in engines:
            results["firefox"]["clock"] = sorted(clocks)
    finally:
        server.close()
        floor.close()
        shutil.rmtree(scratch, ignore_errors=True)

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=2)
    described = {"chromium": "Debian's headless Chromium (its frame as presented, from the protocol's paint event, "
                             "to 0.1 ms)",
                 "firefox": "Debian's headless Firefox ESR (%s)" % "; ".join(
                     CLOCKS[c][0] for c in results.get("firefox", {}).get("clock", []))}
    lines = ["Measured %s in %s, pages served on 127.0.0.1, %d rounds, each in a fresh browser and profile, "
             "the pages and browsers interleaved, load average %.1f at the start; times from navigation "
             "start to the first contentful paint, which is the window (the page shows nothing before it); "
             "the window is written into the page, so it is in that paint before the program's code has loaded. "
             "Each browser then reloads its page %d times, once the page's service worker controls it, "
             "and the median of those is the round's reload. "
             "\"empty\" is the floor: a page with one line of text and nothing else; \"static\" is the page's "
             "own markup and faces without its scripts (but the one that makes the faces). Differences are "
             "per round against the same browser's, medians with 95 %% intervals."
             % (results["date"], " and ".join(described[e] for e in engines), args.rounds, results["load_average"], RELOADS),
             "",
             "| page | browser | bytes | gzipped | of which wasm | single file, gzipped | first paint, fresh profile, median ms (min–max) | on reload | reload above empty's, median ms (95 % interval) | fresh above empty's | reload above static's | both pictures decoded |",
             "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"]
    for name in names:
        b = results["bytes"][name]
        for engine in engines:
            figures = results[engine]
            f, r = figures["fresh_ms"][name], figures["reload_ms"][name]
            d, o = figures["pictures_decoded_ms"].get(name), figures["reload_over_empty_ms"][name]
            lines.append("| %s | %s | %d | %d | %d | %s | %.1f (%.1f–%.1f) | %.1f (%.1f–%.1f) | %s | %s | %s | %s |" % (
                name, engine, b["raw"], b["gzip"], b["wasm_gzip"], b["single_file_gzip"] or "–", f["median"],
                f["min"], f["max"], r["median"], r["min"], r["max"], shown(o),
                shown(figures["fresh_over_empty_ms"][name]), shown(figures["reload_over_static_ms"][name]),
                "%.1f ms" % d["median"] if d else "–"))
    for name in [n + "-static" for n in names] + ["empty"]:
        for engine in engines:
            f, r = results[engine]["fresh_ms"][name], results[engine]["reload_ms"][name]
            lines.append("| %s | %s | – | – | – | – | %.1f (%.1f–%.1f) | %.1f (%.1f–%.1f) | – | – | – | – |" % (
                name, engine, f["median"], f["min"], f["max"], r["median"], r["min"], r["max"]))
    table = "\n".join(lines)
    print(table)
    if args.readme:
        put_in_readme(args.readme, "bench web", table)
    return 0


if __name__ == "__main__":
    sys.exit(main())
