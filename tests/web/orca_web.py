# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages with Orca, Debian's screen reader, in Chromium on a private Russian desktop, used
with the keyboard alone: after each command Orca says its outcome, as it does for the desktop
programs; the same outcome twice is said twice; an error box is read out as it opens.

    orca_web.py PAGES numerel|pictavo
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile

from support.browser import Server, chromium
from support.desktop import Desktop, check, wait_for
from support.orca import Orca, perform
from support.runner import stop, verdict

# What the user does, with real keys from the start focus on (the steps support.orca.perform
# takes), and what Orca then says, utterance by utterance. Orca says "Режим фокуса" as it lets
# keys through to a text box.
ENDED = "Программа завершена. Чтобы запустить её снова, обновите страницу."
CASES = {
    "numerel": [
        ([("tab", 2, "1 число", "Режим фокуса"), ("type", "12"), ("tab", 1, "2 число"), ("type", "5"),
          ("tab", 1, "Вычесть!"), ("key", "Return")], ["Результат: 7"]),
        ([("key", "Return")], ["Результат: 7"]),
        ([("tab", -4, "Сложить!"), ("key", "Return")], ["Результат: 17"]),
        ([("tab", 1, "Разделить"), ("key", "Return")], ["Результат: 2,4"]),
        ([("tab", 6, "угол в градусах:", "Режим фокуса"), ("type", "30"), ("tab", 1, "Sin"), ("key", "Return")],
         ["Результат угла: 0,5"]),
        ([("tab", 1, "Cos"), ("key", "Return")], ["Результат угла: 0,866"]),
        ([("tab", 4, "2 число", "Режим фокуса"), ("key", "ctrl+a"), ("type", "0"), ("tab", -2, "Разделить"),
          ("key", "Return")], ["тревога Numerel.", "Numerel Ошибка выполнения '11': Деление на ноль"]),
        # Esc closes the box, and Esc again ends the program; no earlier outcome is said
        # again in between, as if it were the failed command's.
        ([("key", "Escape"), ("key", "Escape")], [ENDED]),
    ],
    "pictavo": [
        ([("key", "Return")], ["Рисунок 1 показан"]),
        ([("tab", 1, "Убрать Рисунок 1"), ("key", "Return")], ["Рисунок 1 убран"]),
        ([("tab", 4, "Показать оба"), ("key", "Return")], ["Рисунок 1 показан. Рисунок 2 показан"]),
        ([("tab", 1, "Убрать оба"), ("key", "Return")], ["Рисунок 1 убран. Рисунок 2 убран"]),
        ([("tab", -2, "Выход"), ("key", "Return")], [ENDED]),
    ],
}


def main():
    pages, program = sys.argv[1], sys.argv[2]
    with open(os.path.join(pages, "programs.json")) as f:
        name = next(p["name"] for p in json.load(f) if p["target"] == program)
    shots = tempfile.mkdtemp(prefix="orca-web-shots-")
    server = Server(pages)
    profile = tempfile.mkdtemp(prefix="orca-web-profile-")

    def steps(desktop):
        orca = Orca(desktop)
        browser = None
        try:
            # A window on the desktop, not headless; Chromium tells the accessibility bus only
            # when it is asked to.
            args = chromium(profile, "ru-RU", "--disable-features=Translate", "--password-store=basic",
                            "--ozone-platform=x11", "--force-renderer-accessibility", "--window-position=0,0",
                            "--window-size=800,640", "--app=" + server.url(program + ".html"))
            browser = subprocess.Popen(args, env=dict(desktop.env, LANGUAGE="ru"), stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            # Orca reads the page once it has loaded, by the title it has then: the window's
            # caption and the program (its title bar is not read, as it says the same).
            orca.wait_for_utterances(["Завершение загрузки Form1 \u2014 %s." % name], 0)
            window = wait_for("Chromium's window", lambda: subprocess.run(
                ["xdotool", "search", "--onlyvisible", "--pid", str(browser.pid)], env=desktop.env,
                capture_output=True, text=True).stdout.split())[-1]
            desktop.focus(window)
            for presses, said in CASES[program]:
                mark = orca.mark()
                for step in presses:
                    perform(desktop, orca, step)
                orca.wait_for_utterances(said, mark)
                if said == [ENDED]:
                    check(not any("Результат" in u for u in orca.said(mark)),
                          "an outcome was said on the way out: %r" % orca.said(mark))
            check(browser.poll() is None, "Chromium ended")
        finally:
            stop(browser)
            orca.close()

    return verdict(steps, lambda: Desktop(shots, locale="ru_RU.UTF-8"), server.close,
                   lambda: shutil.rmtree(profile, ignore_errors=True), lambda: shutil.rmtree(shots, ignore_errors=True))

if __name__ == "__main__":
    sys.exit(main())
