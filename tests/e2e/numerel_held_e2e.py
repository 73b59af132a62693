# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""numerel_held_e2e.py PROGRAM SHOTS DESKTOP_ENTRY: Esc held down on an error box.

Its first press closes the box; the window has the focus back, as a window manager gives it,
while the key is still down, and the key's repeats reach it: none of them ends the program,
which goes on with what was typed. The repeats are counted where X delivers them, so that a
run in which none came proves nothing and fails."""

import sys
import time

from support.desktop import Atspi, KeyPresses, Reader, check, main, wait_for
from support import screen

CASES = screen.cases("numerel")
HELD = 1.0  # seconds, past the server's delay before a held key repeats


def scenario(desktop, executable):
    desktop.start(executable)
    reader = Reader("Numerel", desktop.program.pid)
    row = CASES["errors"][0]
    typed = dict(row["type"], **{"угол в градусах:": "30"})
    for box, text in typed.items():
        desktop.retype(reader.spoken(box), text)
    desktop.click_on(reader.spoken(row["press"]))
    box = wait_for("the error box", lambda: desktop.windows_named("^Numerel$"))[0]

    presses = KeyPresses(desktop.env["DISPLAY"], int(desktop.window), "Escape")
    try:
        desktop.focus(box)
        desktop.xdotool("keydown", "Escape")
        wait_for("the box to close at the first press", lambda: not desktop.windows_named("^Numerel$"))
        desktop.focus(desktop.window)
        time.sleep(HELD)
        desktop.xdotool("keyup", "Escape")
        # A key pressed after it: once its effect shows, every repeat before it has been handled.
        cycle = CASES["tab_cycle"]
        after = cycle[(cycle.index(row["press"]) + 1) % len(cycle)]
        desktop.key("Tab")
        wait_for("Tab after the held Esc", lambda: desktop.program.poll() is not None or reader.focused() == after)
        repeats = presses.take()
    finally:
        presses.close()
    check(repeats > 0, "no repeat of the held Esc reached the window")
    print("%d repeats of Esc reached the window" % repeats)
    check(desktop.program.poll() is None, "the held Esc ended the program")
    check(not desktop.windows_named("^Numerel$"), "an error box is open again")
    for box, text in typed.items():
        held = Atspi.Text.get_text(reader.spoken(box), 0, -1)
        check(held == text, "%s holds %r, not %r" % (box, held, text))
    check(reader.spoken("Результат").get_name() == "", "a command ran: %r" % reader.spoken("Результат").get_name())

    # Pressed once, Esc still ends it.
    desktop.key("Escape")
    check(desktop.ended() == 0, "Esc did not end it with status 0")
    desktop.start(executable)  # for main()'s check of the desktop entry


if __name__ == "__main__":
    sys.exit(main(scenario))
