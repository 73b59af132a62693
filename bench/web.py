# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser pages: bytes transferred (gzipped), navigation to the first painted window in a
fresh profile and on reload, and to both pictures decoded, in Debian's headless Chromium on
127.0.0.1. Reports figures; never fails on them.

    web.py --pages build/web --out results.json [--rounds 15] [--readme README.md]
"""

import argparse
import datetime
import gzip
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))

from browser import Browser, Server, wait_for  # noqa: E402

READY = "document.querySelector('.frame-form') !== null && document.querySelector('.frame-form').style.visibility === ''"
PAINT = "(performance.getEntriesByName('first-contentful-paint')[0] || {}).startTime"
DECODED = "(performance.getEntriesByName('frame-pictures-decoded')[0] || {}).startTime"


def gzipped(path):
    with open(path, "rb") as f:
        return len(gzip.compress(f.read(), 9))


def page_bytes(pages, name):
    files = [os.path.join(pages, name + ext) for ext in (".html", ".js", ".wasm")]
    single = os.path.join(pages, "single", name + ".html")
    return {"raw": sum(os.path.getsize(f) for f in files), "gzip": sum(gzipped(f) for f in files),
            "wasm_gzip": gzipped(files[2]), "single_file_gzip": gzipped(single) if os.path.exists(single) else None}


def first_paint(browser, url, reload=False):
    browser.events.clear()
    if reload:
        browser.send("Page.reload")
    else:
        browser.send("Page.navigate", url=url)
    wait_for("the window", lambda: browser.evaluate(READY))
    return wait_for("the first paint", lambda: browser.evaluate(PAINT))


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "rounds": len(values)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pages", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--readme")
    args = parser.parse_args()

    server = Server(args.pages)
    results = {"date": datetime.date.today().isoformat(), "load_average": os.getloadavg()[0], "bytes": {}, "fresh_ms": {}, "reload_ms": {},
               "pictures_decoded_ms": {}}
    try:
        for name in ("numerel", "pictavo"):
            results["bytes"][name] = page_bytes(args.pages, name)
            fresh, again, decoded = [], [], []
            url = server.url(name + ".html")
            for _ in range(args.rounds):
                browser = Browser()  # a fresh profile each round
                try:
                    fresh.append(first_paint(browser, url))
                    if name == "pictavo":
                        decoded.append(wait_for("the pictures", lambda: browser.evaluate(DECODED)))
                    again.append(first_paint(browser, url, reload=True))
                finally:
                    browser.close()
            results["fresh_ms"][name] = summary(fresh)
            results["reload_ms"][name] = summary(again)
            if decoded:
                results["pictures_decoded_ms"][name] = summary(decoded)
    finally:
        server.close()

    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=2)
    lines = ["Measured %s in Debian's headless Chromium, pages served on 127.0.0.1, %d rounds, each in a "
             "fresh profile, load average %.1f at the start; times from navigation to the first "
             "contentful paint, which is the window (the page shows nothing before it)."
             % (results["date"], args.rounds, results["load_average"]), "",
             "| page | bytes | gzipped | of which wasm | single file, gzipped | first paint, fresh profile, median ms (min–max) | on reload | both pictures decoded |",
             "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |"]
    for name in ("numerel", "pictavo"):
        b, f, r = results["bytes"][name], results["fresh_ms"][name], results["reload_ms"][name]
        d = results["pictures_decoded_ms"].get(name)
        lines.append("| %s | %d | %d | %d | %s | %.1f (%.1f–%.1f) | %.1f (%.1f–%.1f) | %s |" % (
            name, b["raw"], b["gzip"], b["wasm_gzip"], b["single_file_gzip"] or "–", f["median"], f["min"], f["max"],
            r["median"], r["min"], r["max"], "%.1f ms" % d["median"] if d else "–"))
    table = "\n".join(lines)
    print(table)
    if args.readme:
        begin, end = "<!-- bench web: begin -->", "<!-- bench web: end -->"
        with open(args.readme) as f:
            text = f.read()
        if begin in text and end in text:
            text = text[:text.index(begin) + len(begin)] + "\n" + table + "\n" + text[text.index(end):]
            with open(args.readme, "w") as f:
                f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
