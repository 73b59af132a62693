# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a program's page template: page.html with the program's name, version, title bar,
web fonts and its window, drawn from the plan as the page's own markup; for a page that is
served, its manifest link and its offline worker.

Each font is cut down (fontTools, WOFF2) to the characters the window's plan says its texts
may show (frame/planjson.h), and goes into the page itself, so the page needs no other file
and shows the same faces wherever it is opened. A page without a plan (its window cannot be
built) says only why, in ASCII.

The window is written into the page as the elements and styles the browser layer makes of the
plan (library.js), so it shows in the first paint, before the program's code has loaded; the
program then takes those elements over. The plan tool measured its texts with the advances of
the faces the page ships (fontmetrics.py), so its caption gaps are the running page's.

    makepage.py --template page.html --out page.html --program Numerel --version 1.00 \
        --plan numerel_plan.json --icon numerel-32.png --title-icon numerel-16.png \
        --manifest numerel.webmanifest --worker serviceworker.js --font /usr/share/fonts/.../DejaVuSans-Bold.ttf:"DejaVu Sans":700:normal ...
"""

import argparse
import base64
import html
import json
import math
import os
import subprocess
import tempfile


def read_plan(plan):
    if not plan:
        return None
    with open(plan, encoding="ascii") as f:
        return json.load(f)


def plan_characters(plan):
    if not plan:
        return "".join(chr(c) for c in range(0x20, 0x7F))
    return plan["characters"]


def data_url(png):
    with open(png, "rb") as f:
        return "data:image/png;base64," + base64.b64encode(f.read()).decode("ascii")


def title_bar(plan, icon):
    """The window's title bar above its client area, as wide as it: the program's icon and the
    window's caption, both the plan's. Screen readers skip it: the page's title says it."""
    if not plan:
        return ""
    image = '<img class="frame-titlebar-icon" src="%s" alt="" draggable="false">' % icon if icon else ""
    return ('<div class="frame-titlebar" aria-hidden="true" style="width: %dpx">%s<span>%s</span></div>\n'
            % (plan["width"], image, html.escape(plan["title"])))


# Where the page is served (http or https), a worker keeps its files for use offline; a page
# opened as a file cannot run one, and one that is whole in itself needs none.
OFFLINE = """<link rel="manifest" href="%s">
<script>
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))
  addEventListener('load', function () {
    // A browser that keeps nothing (a private window) refuses; the page works on without.
    navigator.serviceWorker.register(%s).catch(function () {});
  });
</script>
"""


def js_number(value):
    """A number as JavaScript turns it into text, as library.js writes it into a style."""
    value = float(value)
    return str(int(value)) if value.is_integer() else repr(value)


def font_css(face):
    return '%s%s %spx "%s"' % ("italic " if face["italic"] else "", face["weight"], js_number(face["pixels"]),
                               face["family"])


def control_markup(plan, control, id, index):
    """One control as library.js builds it: its element, attributes and inline styles."""
    kind = control["kind"]
    tag = {"button": "button", "textBox": "input", "image": "img"}.get(kind, "div")
    classes = ["frame-" + {"button": "button", "textBox": "text", "label": "label", "line": "line",
                           "image": "image"}[kind]]
    attributes = [("id", "frame-control-%d" % id), ("data-name", control["name"])]
    style = []
    if kind == "button":
        attributes.append(("type", "button"))
    elif kind == "textBox":
        attributes += [("type", "text"), ("spellcheck", "false"), ("autocomplete", "off"),
                       ("value", control["caption"])]
    if kind in ("button", "label", "textBox"):
        style.append(("font", font_css(control["face"])))
    if kind in ("button", "label"):
        style.append(("font-size", js_number(control["captionPoints"]) + "pt"))
    if kind in ("button", "label", "textBox") and control["text"] is not None:
        style.append(("color", control["text"]))
    if kind == "label":
        if control["border"] > 0:
            classes.append("frame-border")
            style.append(("border-width", "%dpx" % control["border"]))
            if control["borderColour"] is not None:
                style.append(("border-color", control["borderColour"]))
            gap = "%dpx" % control["captionGap"]
            style += [("padding-left", gap), ("padding-top", gap), ("padding-right", gap)]
        if control["fit"] == "grow":
            classes.append("frame-autosize")
    if kind == "line":
        x, y = control["to"]["x"] - control["from"]["x"], control["to"]["y"] - control["from"]["y"]
        style += [("left", "%dpx" % control["from"]["x"]), ("top", "%dpx" % control["from"]["y"]),
                  ("width", js_number(max(math.sqrt(x * x + y * y), 1)) + "px"),
                  ("transform", "rotate(%srad)" % js_number(math.atan2(y, x)))]
        if control["text"] is not None:
            style.append(("border-top-color", control["text"]))
    else:
        rect = control["rect"]
        style += [("left", "%dpx" % rect["left"]), ("top", "%dpx" % rect["top"])]
        if control["fit"] != "grow":
            style += [("width", "%dpx" % rect["width"]), ("height", "%dpx" % rect["height"])]
    if control["fills"] and control["background"] is not None:
        style.append(("background-color", control["background"]))
    if control["focusPosition"] >= 0:
        attributes.append(("tabindex", "0"))
    if kind == "image":
        attributes.append(("alt", control["accessibleName"] if not control["labelledBy"] else ""))
        if not control["shownAtStart"]:
            attributes.append(("hidden", None))
    elif control["accessibleName"] and not control["labelledBy"]:
        attributes.append(("aria-label", control["accessibleName"]))
    if control["accessibleDescription"]:
        attributes += [("role", "status"), ("aria-labelledby", "frame-control-%d" % id),
                       ("aria-description", control["accessibleDescription"]), ("aria-live", "off")]
    if control["labelledBy"]:
        attributes.append(("aria-labelledby", "frame-control-%d" % index[control["labelledBy"]]))
    attributes += [("class", " ".join(classes)), ("style", "; ".join("%s: %s" % s for s in style))]
    markup = "<%s %s>" % (tag, " ".join(name if value is None else '%s="%s"' % (name, html.escape(value))
                                       for name, value in attributes))
    if kind in ("button", "label"):
        markup += '<span class="frame-caption">%s</span>' % html.escape(control["caption"], quote=False)
    if tag not in ("input", "img"):
        markup += "</%s>" % tag
    return markup


def window_markup(plan):
    """The window as the page's first paint shows it: the elements the program takes over."""
    if plan is None:
        return ""
    style = "width: %dpx; height: %dpx" % (plan["width"], plan["height"])
    if plan["background"] is not None:
        style += "; --frame-background: %s" % plan["background"]
    index = {control["name"]: id for id, control in enumerate(plan["controls"])}
    lines = ['<div class="frame-form" dir="%s" style="%s">' % (plan["direction"], style)]
    lines += [control_markup(plan, control, id, index) for id, control in enumerate(plan["controls"])]
    lines.append("</div>")
    if plan["firstFocus"] is not None:
        # Focused as the page shows, as the window is once it runs. Not autofocus: an engine
        # may give that late, after the program has moved the focus on.
        lines.append("<script>(e => e && e.focus())(document.getElementById('frame-control-%d'));</script>"
                     % index[plan["firstFocus"]])
    return "\n".join(lines)


# The faces are made from their bytes as the head is read: a face made so is ready at once, so
# the page's first layout is in its own faces. From @font-face rules each data URL would load
# in a task after the parse, and the layout before it would look up a system face in the
# faces' stead for every family and size (each a round trip to Chromium's browser process, in
# a fresh profile), then lay the page out again.
FACES = """<script id="frame-faces">
[%s].forEach(function (face) {
  var bytes;
  if (Uint8Array.fromBase64) bytes = Uint8Array.fromBase64(face[3]);
  else {
    var text = atob(face[3]);
    bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
  }
  // No line gap: a line is ascent and descent high, with the text at its top, as the desktop
  // back ends lay out a label.
  document.fonts.add(new FontFace(face[0], bytes, {weight: face[1], style: face[2], lineGapOverride: '0%%', display: 'block'}));
});
</script>
"""


def faces_script(faces):
    return FACES % ",\n".join(json.dumps(face) for face in faces) if faces else ""


def subset(font, text, scratch):
    text_file = os.path.join(scratch, "text.txt")
    with open(text_file, "w", encoding="utf-8") as f:
        f.write(text)
    out = os.path.join(scratch, "font.woff2")
    subprocess.run(["pyftsubset", font, "--text-file=" + text_file, "--flavor=woff2", "--no-hinting",
                    "--output-file=" + out], check=True, stderr=subprocess.DEVNULL)
    with open(out, "rb") as f:
        return f.read()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--plan", help="the window's plan as JSON, as <program>_plan prints it")
    parser.add_argument("--font", action="append", default=[], help="file:family:weight:style")
    parser.add_argument("--icon", help="the program's icon as a PNG; none: an empty one")
    parser.add_argument("--title-icon", help="the program's 16-pixel icon, for the title bar")
    parser.add_argument("--version", required=True, help="the project's version")
    parser.add_argument("--manifest", help="the program's web app manifest beside the page")
    parser.add_argument("--worker", help="the offline worker's script beside the page (with --manifest)")
    parser.add_argument("--preload", help="the program's .wasm beside the page, fetched as the head is read")
    args = parser.parse_args()

    # No line gap: a line is ascent and descent high, with the text at its top, as the
    # desktop back ends lay out a label.
    plan = read_plan(args.plan)
    text = plan_characters(plan)
    faces = []
    with tempfile.TemporaryDirectory() as scratch:
        for font in args.font:
            path, family, weight, style = font.split(":")
            data = base64.b64encode(subset(path, text, scratch)).decode("ascii")
            faces.append([family, weight, style, data])
    with open(args.template, encoding="utf-8") as f:
        page = f.read()
    icon = "data:,"  # an icon of its own, so the browser asks the server for none
    if args.icon:
        icon = data_url(args.icon)
    # The script asks for the program's code only once it runs; asked for here, it is read
    # (on a reload, from the cache) while the page is parsed. The script's fetch is a CORS
    # request with same-origin credentials, which is what "crossorigin" asks for, so the
    # browser hands it this response.
    preload = ""
    if args.preload:
        # A page opened as a file cannot fetch it: the page then says so (prerun.js).
        preload = ('<link rel="preload" href="%s" as="fetch" type="application/wasm" crossorigin'
                   ' onerror="document.documentElement.classList.add(\'frame-not-loaded\')">\n' % args.preload)
    offline = OFFLINE % (html.escape(args.manifest), json.dumps(args.worker)) if args.manifest else ""
    bar = title_bar(plan, data_url(args.title_icon) if args.title_icon else None)
    page_title = plan["pageTitle"] if plan else args.program
    page = (page.replace("@ICON@", icon).replace("@PRELOAD@", preload).replace("@OFFLINE@", offline)
            .replace("@TITLE_BAR@", bar).replace("@PAGE_TITLE@", html.escape(page_title))
            .replace("@VERSION@", html.escape(args.version)).replace("@PROGRAM@", html.escape(args.program))
            .replace("@FONT_FACES@", faces_script(faces)).replace("@WINDOW@", window_markup(plan)))
    # What the page says when the program cannot run in it, in the frame's words.
    texts = plan["texts"] if plan else {}
    for slot, text in (("@NO_SCRIPT@", "noScript"), ("@NO_WEBASSEMBLY@", "noWebAssembly"), ("@NOT_LOADED@", "notLoaded")):
        page = page.replace(slot, html.escape(texts.get(text, ""), quote=False))
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(page)


if __name__ == "__main__":
    main()
