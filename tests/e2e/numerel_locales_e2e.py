# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Numerel in other locales: results shown with the locale's separator type back."""

import sys

from support.desktop import Reader, check, main, wait_for

# Locale, Text1, Text2, button, what Label3 shows, and that result typed back times 2.
# The separators are the locales' own.
SEPARATOR_CASES = [
    ("ru_RU.UTF-8", "5", "12,5", "Вычесть!", "-7,5", "-15"),
    ("ar_EG.UTF-8", "5", "12,5", "Вычесть!", "-7\u066B5", "-15"),
    ("fa_IR.UTF-8", "5", "12.5", "Вычесть!", "-7\u066B5", "-15"),
    ("fa_IR.UTF-8", "1", "8", "Разделить", "0\u066B125", "0\u066B25"),
    ("en_US.UTF-8", "5", "12,5", "Вычесть!", "-7.5", "-15"),
    # Typed in the locale's own digits and grouping, shown in ASCII digits.
    ("fa_IR.UTF-8", "\u06F5", "\u06F1\u06F2\u066B\u06F5", "Вычесть!", "-7\u066B5", "-15"),
    ("de_DE.UTF-8", "-1.234,5", "0", "Вычесть!", "-1234,5", "-2469"),
]


def set_text(reader, box, text):
    reader.named("text", box).get_editable_text_iface().set_text_contents(text)


def scenario(desktop, executable):
    for locale, left, right, button, shown, doubled in SEPARATOR_CASES:
        desktop.start(executable, locale)
        reader = Reader("Numerel")
        result = reader.described("Результат")
        set_text(reader, "1 число", left)
        set_text(reader, "2 число", right)
        Reader.press(reader.named("push button", button))
        wait_for("%s: %s %s %s = %s" % (locale, left, button, right, shown), lambda: result.get_name() == shown)
        # What is shown, typed back, is the number it shows.
        set_text(reader, "1 число", shown)
        set_text(reader, "2 число", "2")
        Reader.press(reader.named("push button", "Умножить"))
        wait_for("%s: %s typed back x 2 = %s" % (locale, shown, doubled), lambda: result.get_name() == doubled)
        desktop.close_window()
        check(desktop.ended() == 0, "%s: did not end when closed" % locale)


if __name__ == "__main__":
    sys.exit(main(scenario))
