# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Numerel in a real X server: typing, clicking, a run-time error, Esc."""

import sys

from desktop import Reader, centre, check, main, wait_for

PEACH = (255, 224, 192)
BLUE = (0, 0, 255)


TEXT1 = centre(960, 1560, 975, 585)
TEXT2 = centre(2640, 1560, 1095, 585)
TEXT3 = centre(1560, 4200, 1575, 585)
SUBTRACT = centre(1320, 2280, 975, 495)
DIVIDE = centre(2400, 2280, 1095, 495)
SIN = centre(1440, 4920, 735, 615)


def scenario(desktop, executable):
    desktop.start(executable)
    check(desktop.size == (590, 414), "window is %dx%d, not 590x414" % desktop.size)
    reader = Reader("Numerel")
    result = reader.described("Результат")
    angle = reader.described("Результат угла")
    check(result.get_name() == "" and angle.get_name() == "", "result labels do not start empty")

    pixels = desktop.pixels(desktop.screenshot("numerel-start"))
    for point in [(5, 5), (5, 400), (580, 100), (300, 300)]:
        check(pixels[point] == PEACH, "no peach background at %s: %s" % (point, pixels[point]))
    title = [p for (x, y), p in pixels.items() if 184 <= x < 432 and 8 <= y < 56 and p == BLUE]
    check(len(title) > 200, "no blue title text")
    check(pixels[(300, 216)] == (0, 0, 0), "no line across the window")

    # 12 - 5 with real clicks and keys.
    desktop.click(*TEXT1)
    desktop.type("12")
    desktop.click(*TEXT2)
    desktop.type("5")
    desktop.click(*SUBTRACT)
    wait_for("12 - 5 = 7", lambda: result.get_name() == "7")

    # Sin 30, then Tab and Space on the focused button.
    desktop.click(*TEXT3)
    desktop.type("30")
    desktop.click(*SIN)
    wait_for("Sin 30 = 0.5", lambda: angle.get_name() == "0.5")
    desktop.click(*TEXT3)
    desktop.key("Tab", "Tab", "space")  # Text3 -> Sin -> Cos
    wait_for("Cos 30 = 0.866", lambda: angle.get_name() == "0.866")
    desktop.screenshot("numerel")

    # A screen reader presses "Разделить": 12 / 5.
    Reader.press(reader.named("push button", "Разделить"))
    wait_for("12 / 5 = 2.4", lambda: result.get_name() == "2.4")

    # 12 / 0: the error is shown, the program goes on and the result stays.
    desktop.click(*TEXT2)
    desktop.key("ctrl+a")
    desktop.type("0")
    desktop.click(*DIVIDE)
    box = wait_for("the error message", lambda: desktop.windows_named("^Numerel$"))[0]
    message = wait_for("the message text", lambda: reader.find(
        lambda n: n.get_role_name() == "label" and "Деление на ноль" in n.get_name()))
    check("Ошибка выполнения '11':" in message.get_name(), "message is %r" % message.get_name())
    desktop.screenshot("numerel-error", box)
    # A screen reader can still press buttons behind the box: with other inputs, none runs.
    reader.named("text", "2 число").get_editable_text_iface().set_text_contents("4")
    for name in ["Разделить"] * 5 + ["Sin"]:
        Reader.press_and_wait(reader.named("push button", name))
    check(len(desktop.windows_named("^Numerel$")) == 1, "a press behind the box opened another box")
    check(result.get_name() == "2.4" and angle.get_name() == "0.866",
          "a press behind the box ran: %r, %r" % (result.get_name(), angle.get_name()))
    desktop.error_box(box, "Numerel")
    desktop.focus(box)
    desktop.key("Return")
    wait_for("the message to close", lambda: not desktop.windows_named("^Numerel$"))
    check(desktop.program.poll() is None, "the program ended after the error")
    check(result.get_name() == "2.4", "the result changed to %r" % result.get_name())

    # Esc from a text box ends it, with status 0.
    desktop.focus(desktop.window)
    desktop.click(*TEXT1)
    desktop.key("Escape")
    status = desktop.ended()
    check(status == 0, "exit status %d" % status)

    desktop.ends_when_closed(executable)


if __name__ == "__main__":
    sys.exit(main(scenario))
