# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""numerel_dark_e2e.py PROGRAM SHOTS DESKTOP_ENTRY gtk3|qt6ct

Numerel under a dark desktop theme: GTK's Adwaita dark through Qt's gtk3 platform theme, or
qt6ct's "darker" scheme from a private configuration. The window describes its colours, so
what is drawn against them keeps the description's or the classic ones: read from real
screenshots, each result's ink stands out from what it is drawn on by the case table's
contrast ratio, as do the typed text in the boxes, and the result borders and the line from
the window. That the theme is in force shows in the buttons, whose faces follow it.
"""

import os
import sys

from support.desktop import Reader, check, main, wait_for
from support import screen

TABLE = screen.cases("numerel")
# WCAG's least contrast for text, and for the parts of a control that are no text.
TEXT, NON_TEXT = TABLE["contrast"]["at_least"], 3.0


def theme_environment(theme, folder):
    if theme == "gtk3":
        # GTK's own accessibility bridge would register the process a second time.
        return {"QT_QPA_PLATFORMTHEME": "gtk3", "GTK_THEME": "Adwaita:dark", "NO_AT_BRIDGE": "1"}
    config = os.path.join(folder, "config")
    os.makedirs(os.path.join(config, "qt6ct"))
    with open(os.path.join(config, "qt6ct", "qt6ct.conf"), "w", encoding="utf-8") as f:
        f.write("[Appearance]\ncolor_scheme_path=/usr/share/qt6ct/colors/darker.conf\ncustom_palette=true\n"
                "style=Fusion\n")
    return {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": config}


def scenario(desktop, executable):
    theme = sys.argv[4]
    desktop.env.update(theme_environment(theme, desktop.runtime))
    desktop.start(executable)
    reader = Reader("Numerel")
    background = tuple(TABLE["screenshot"]["background"]["colour"])
    for number, row in enumerate(TABLE["contrast"]["results"]):
        for box, text in row["type"].items():
            desktop.retype(reader.spoken(box), text)
        (described, expected), = row["shows"].items()
        result = reader.spoken(described)
        desktop.click_on(reader.spoken(row["press"]))
        what = "%s: %s %s = %s" % (theme, row["type"], row["press"], expected)
        wait_for(what, lambda: result.get_name() == expected)
        box = Reader.box(result)
        name = "numerel-dark-%s-%d" % (theme, number)
        shot = os.path.join(desktop.shots, name + ".png")
        pixels = wait_for(what + " painted", lambda: (lambda p: p if screen.ink(p, box, background)[0] else None)(
            desktop.pixels(desktop.screenshot(name))))
        under, ink, ratio = screen.ink_contrast(pixels, box)
        check(ratio >= TEXT, "%s: the result's ink %s on %s has a contrast of %.2f:1 (%s)" % (
            what, ink, under, ratio, shot))
        x, y, w, h = box
        for edge in ((x, y + h // 2), (x + w - 1, y + h // 2), (x + w // 2, y), (x + w // 2, y + h - 1)):
            ratio = screen.contrast(pixels[edge], background)
            check(ratio >= NON_TEXT, "%s: the result's border at %s is %s, %.2f:1 on the window" % (
                what, edge, pixels[edge], ratio))
        for box_name in row["type"]:
            field, ink, ratio = screen.ink_contrast(pixels, Reader.box(reader.spoken(box_name)), inset=3)
            check(ratio >= TEXT, "%s: the text typed in %s, %s on %s, has a contrast of %.2f:1" % (
                what, box_name, ink, field, ratio))

    for point in map(tuple, TABLE["screenshot"]["line"]["at"]):
        ratio = screen.contrast(pixels[point], background)
        check(ratio >= NON_TEXT, "the line at %s is %s, %.2f:1 on the window" % (point, pixels[point], ratio))
    # The buttons follow the theme: a dark face, or the theme was not in force and nothing
    # above was tested under it.
    x, y, w, h = Reader.box(reader.spoken(TABLE["exit"]))
    face, _, _ = screen.ink_contrast(pixels, (x, y, w, h), inset=3)
    check(screen.luminance(face) < 0.2, "%s: the buttons' face is %s, not a dark theme's" % (theme, face))
    desktop.close_window()
    check(desktop.ended() == 0, "did not end when closed")


if __name__ == "__main__":
    sys.exit(main(scenario))
