# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages with Orca, Debian's screen reader, in Chromium on a private Russian desktop, used
with the keyboard alone: after each command Orca says its outcome, as it does for the desktop
programs; the same outcome twice is said twice; an error box is read out as it opens.

    orca_web.py PAGES numerel|pictavo
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from browser import Server, chromium  # noqa: E402
from desktop import Desktop, Failure, check, wait_for  # noqa: E402
from screen import stop  # noqa: E402
from screenreader import Orca  # noqa: E402

# What the user does, with real keys from the start focus on, and what Orca then says,
# utterance by utterance. Steps: ("tab", n, name[, then]) presses Tab n times (Shift+Tab when
# n < 0) and waits for Orca to say the control it lands on, and `then` when given (it says
# "Режим фокуса" as it lets keys through to a text box); ("type", text); ("key", key).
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


def perform(desktop, orca, step):
    if step[0] == "tab":
        mark = orca.mark()
        desktop.key(*(["Tab"] * step[1] if step[1] > 0 else ["shift+Tab"] * -step[1]))
        orca.wait_for_speech(step[2], lambda u: u.startswith(step[2] + " "), mark)
        if len(step) > 3:
            orca.wait_for_utterances([step[3]], mark)
    elif step[0] == "type":
        desktop.type(step[1])
    else:
        desktop.key(step[1])


def main():
    pages, program = sys.argv[1], sys.argv[2]
    desktop = Desktop(tempfile.mkdtemp(prefix="orca-web-shots-"), locale="ru_RU.UTF-8")
    server = Server(pages)
    profile = tempfile.mkdtemp(prefix="orca-web-profile-")
    orca = None
    browser = None
    try:
        orca = Orca(desktop)
        # A window on the desktop, not headless; Chromium tells the accessibility bus only when
        # it is asked to.
        args = chromium(profile, "ru-RU", "--disable-features=Translate", "--password-store=basic",
                        "--ozone-platform=x11", "--force-renderer-accessibility", "--window-position=0,0",
                        "--window-size=800,640", "--app=" + server.url(program + ".html"))
        browser = subprocess.Popen(args, env=dict(desktop.env, LANGUAGE="ru"), stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        # Orca reads the page once it has loaded, and the program titles it then.
        orca.wait_for_utterances(["Завершение загрузки Form1."], 0)
        window = wait_for("Chromium's window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--pid", str(browser.pid)], env=desktop.env,
            capture_output=True, text=True).stdout.split())[-1]
        desktop.focus(window)
        for steps, said in CASES[program]:
            mark = orca.mark()
            for step in steps:
                perform(desktop, orca, step)
            orca.wait_for_utterances(said, mark)
            if said == [ENDED]:
                check(not any("Результат" in u for u in orca.said(mark)),
                          "an outcome was said on the way out: %r" % orca.said(mark))
        check(browser.poll() is None, "Chromium ended")
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        stop(browser)
        if orca:
            orca.close()
        server.close()
        desktop.close()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(desktop.shots, ignore_errors=True)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
