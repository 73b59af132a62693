# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Numerel in a real X server, through the shared case table: the focus and the tab cycle,
typing and clicking each result, the run-time errors, Esc."""

import sys

from support.desktop import Reader, check, main, wait_for, walk_tab_cycle
from support import screen

CASES = screen.cases("numerel")
SEPARATOR = "."  # the tests' C.UTF-8 locale's


def scenario(desktop, executable):
    desktop.start(executable)
    check(desktop.size == tuple(CASES["client"]), "window is %dx%d, not %dx%d" % (*desktop.size, *CASES["client"]))
    reader = Reader("Numerel")
    result = reader.spoken("Результат")
    angle = reader.spoken("Результат угла")
    check(result.get_name() == "" and angle.get_name() == "", "result labels do not start empty")

    failures = screen.screenshot_failures("numerel", desktop.pixels(desktop.screenshot("numerel-start")))
    check(not failures, "; ".join(failures))

    walk_tab_cycle(desktop, reader, CASES)

    for row in CASES["results"]:
        for box, text in row["type"].items():
            desktop.retype(reader.spoken(box), text)
        desktop.click_on(reader.spoken(row["press"]))
        (label, shows), = row["shows"].items()
        expected = screen.shown(shows, SEPARATOR)
        what = "%s %s = %s" % (" ".join(row["type"].values()), row["press"], expected)
        wait_for(what, lambda: reader.spoken(label).get_name() == expected)
    desktop.screenshot("numerel")
    # The last row is the longest result: painted whole, on one line, inside the border.
    pixels = desktop.pixels(desktop.screenshot("numerel-longest"))
    failures = screen.caption_failures(pixels, Reader.box(result, desktop),
                                       tuple(CASES["screenshot"]["background"]["colour"]), "the longest result",
                                       spans=True)
    check(not failures, "; ".join(failures))

    # A screen reader presses "Разделить": 12 / 5.
    reader.spoken("1 число").get_editable_text_iface().set_text_contents("12")
    reader.spoken("2 число").get_editable_text_iface().set_text_contents("5")
    Reader.press(reader.spoken("Разделить"))
    wait_for("12 / 5 = 2.4", lambda: result.get_name() == "2.4")

    for row in CASES["errors"]:
        before, shown_angle = result.get_name(), angle.get_name()
        for box, text in row["type"].items():
            desktop.retype(reader.spoken(box), text)
        desktop.click_on(reader.spoken(row["press"]))
        what = "error %d" % row["number"]
        box = wait_for(what + ": the message", lambda: desktop.windows_named("^Numerel$"))[0]
        message = wait_for(what + ": the message text", lambda: reader.find(
            lambda n: n.get_role_name() == "label" and row["message"] in n.get_name()))
        check("Ошибка выполнения '%d':" % row["number"] in message.get_name(), "message is %r" % message.get_name())
        desktop.screenshot("numerel-error-%d" % row["number"], box)
        # A screen reader can still press buttons behind the box: none runs.
        for name in [row["press"]] * 5 + ["Sin"]:
            Reader.press_and_wait(reader.spoken(name))
        check(len(desktop.windows_named("^Numerel$")) == 1, what + ": a press behind the box opened another box")
        check(result.get_name() == before and angle.get_name() == shown_angle,
              what + ": a press behind the box ran: %r, %r" % (result.get_name(), angle.get_name()))
        desktop.error_box(box, "Numerel")
        desktop.focus(box)
        desktop.key("Return")
        wait_for(what + ": the message to close", lambda: not desktop.windows_named("^Numerel$"))
        check(desktop.program.poll() is None, what + ": the program ended")
        check(result.get_name() == before, what + ": the result changed to %r" % result.get_name())
        desktop.focus(desktop.window)
        wait_for(what + ": the focus back on " + row["press"], lambda: reader.focused() == row["press"])

    # Esc from a text box ends it, with status 0.
    desktop.click_on(reader.spoken("1 число"))
    desktop.key("Escape")
    status = desktop.ended()
    check(status == 0, "exit status %d" % status)

    desktop.ends_when_closed(executable)


if __name__ == "__main__":
    sys.exit(main(scenario))
