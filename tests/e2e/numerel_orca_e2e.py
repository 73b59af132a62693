# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Numerel with Orca on a Russian desktop: Tab says each control's name, a text box's the
first time too; after each command Orca says its outcome, whole, however small the label
draws it; an error box is read out; a context menu is read as it opens; Qt's own texts are
Russian."""

import sys

from support.desktop import Reader, check, main, wait_for
from support.orca import with_orca

# What the user does, and what Orca then says, utterance by utterance (white space as single
# spaces). Steps: ("key", key) is a real key press; ("set", box, text) types over AT-SPI;
# ("press", button) is a screen reader's activate; ("menu",) opens Text1's menu with a real
# right click and moves into it with Down; ("close box",) closes the error box with Return.
CASES = [
    # Once round the window with Tab from Сложить!, where the focus starts: each text box is
    # named as the focus enters it the first time.
    ([("key", "Tab")], ["Разделить нажимаемая кнопка."]),
    ([("key", "Tab")], ["1 число текст."]),
    ([("key", "Tab")], ["2 число текст."]),
    ([("key", "Tab")], ["Вычесть! нажимаемая кнопка."]),
    ([("key", "Tab")], ["Умножить нажимаемая кнопка."]),
    ([("key", "Tab")], ["Выход! нажимаемая кнопка."]),
    ([("key", "Tab")], ["угол в градусах: текст."]),
    ([("key", "Tab")], ["Sin нажимаемая кнопка."]),
    ([("key", "Tab")], ["Cos нажимаемая кнопка."]),
    ([("key", "Tab")], ["Сложить! нажимаемая кнопка."]),
    ([("set", "1 число", "12"), ("set", "2 число", "5"), ("press", "Вычесть!")], ["уведомление Результат: 7."]),
    ([("press", "Сложить!")], ["уведомление Результат: 17."]),
    ([("press", "Умножить")], ["уведомление Результат: 60."]),
    ([("press", "Разделить")], ["уведомление Результат: 2,4."]),
    ([("press", "Разделить")], ["уведомление Результат: 2,4."]),
    ([("set", "1 число", "5"), ("set", "2 число", "12"), ("press", "Разделить")],
     ["уведомление Результат: 0,416666666666667."]),
    ([("set", "1 число", "-1,7976931348623157e308"), ("set", "2 число", "0"), ("press", "Сложить!")],
     ["уведомление Результат: -1,79769313486232E+308."]),
    ([("set", "угол в градусах:", "30"), ("press", "Sin")], ["уведомление Результат угла: 0,5."]),
    ([("press", "Cos")], ["уведомление Результат угла: 0,866."]),
    ([("set", "1 число", "1"), ("set", "2 число", "0"), ("press", "Разделить")],
     ["тревога Numerel.", "Ошибка выполнения '11': Деление на ноль.", "OK нажимаемая кнопка."]),
    ([("close box",), ("menu",)], ["Выделить всё Ctrl+A."]),
    ([("key", "Escape")], ["1 число текст."]),
    # The Menu key opens the menu on its first command, said with no Down.
    ([("key", "Menu")], ["Выделить всё Ctrl+A."]),
]


def perform(desktop, reader, step):
    kind = step[0]
    if kind == "key":
        desktop.key(step[1])
    elif kind == "set":
        reader.named("text", step[1]).get_editable_text_iface().set_text_contents(step[2])
    elif kind == "press":
        Reader.press(reader.named("push button", step[1]))
    elif kind == "close box":
        box = wait_for("the error box", lambda: desktop.windows_named("^Numerel$"))[0]
        desktop.xdotool("windowfocus", "--sync", box)
        desktop.key("Return")
        wait_for("the error box to close", lambda: not desktop.windows_named("^Numerel$"))
        desktop.xdotool("windowfocus", "--sync", desktop.window)
    elif kind == "menu":
        desktop.click_on(reader.named("text", "1 число"))
        desktop.xdotool("click", "3")
        desktop.key("Down")


def scenario(desktop, executable):
    def cases(orca, reader):
        for steps, said in CASES:
            mark = orca.mark()
            for step in steps:
                perform(desktop, reader, step)
            orca.wait_for_utterances(said, mark)
            # A failed command changes no result, so no result is announced.
            if "тревога Numerel." in said:
                check(not any("Результат" in u for u in orca.said(mark)), "a result was announced: %r" % orca.said(mark))
        desktop.key("Escape")

    with_orca(desktop, executable, "Numerel", cases)


if __name__ == "__main__":
    sys.exit(main(scenario))
