# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pictavo with Orca on a Russian desktop: showing or hiding a picture is said at once, and
Orca's flat review lists the pictures shown, and only those."""

import sys

from support.desktop import Reader, check, main
from support.orca import with_orca

# The button a screen reader activates (or the real keys pressed), what Orca then says, and
# the line above the first row of buttons in flat review: the pictures shown, from left to
# right (None: no line).
CASES = [
    ("Показать Рисунок 1", "уведомление Рисунок 1 показан.", "Рисунок 1"),
    ("Показать оба", "уведомление Рисунок 1 показан. Рисунок 2 показан.", "Рисунок 1 Рисунок 2"),
    ("Убрать Рисунок 1", "уведомление Рисунок 1 убран.", "Рисунок 2"),
    ("Показать Рисунок 1", "уведомление Рисунок 1 показан.", "Рисунок 1 Рисунок 2"),
    ("Убрать оба", "уведомление Рисунок 1 убран. Рисунок 2 убран.", None),
    ("Показать Рисунок 2", "уведомление Рисунок 2 показан.", "Рисунок 2"),
    ("Убрать Рисунок 2", "уведомление Рисунок 2 убран.", None),
    # From Показать Рисунок 1, where the focus stayed, by Tab to Показать оба and Space.
    (["Tab"] * 5 + ["space"], "уведомление Рисунок 1 показан. Рисунок 2 показан.", "Рисунок 1 Рисунок 2"),
]
BUTTONS_ROW = "Показать Рисунок 1 Показать оба Показать Рисунок 2"
LEFT_FLAT_REVIEW = "Выйти из режима общего осмотра."


def scenario(desktop, executable):
    def cases(orca, reader):
        for action, said, pictures in CASES:
            mark = orca.mark()
            if isinstance(action, list):
                desktop.key(*action)
            else:
                Reader.press(reader.named("push button", action))
            orca.wait_for_utterances([said], mark)
            # Flat review: the line of the focus (the first row of buttons), the line above,
            # and out of flat review again.
            mark = orca.mark()
            desktop.key("KP_Up", "KP_Home", "KP_Subtract")
            orca.wait_for_utterances([BUTTONS_ROW] + ([pictures] if pictures else []) + [LEFT_FLAT_REVIEW], mark)
            listed = [u for u in orca.said(mark) if u.startswith("Рисунок")]
            check(listed == ([pictures] if pictures else []),
                  "after %s flat review listed %r, not %r" % (action, listed, pictures))

    with_orca(desktop, executable, "Pictavo", cases)


if __name__ == "__main__":
    sys.exit(main(scenario))
