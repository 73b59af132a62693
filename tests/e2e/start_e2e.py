# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""start_e2e.py PROGRAM SHOTS DESKTOP_ENTRY: the program starts where its users start it.

On a machine of one or of two CPUs (taskset, as a small virtual machine or an old laptop has
them) it shows its window and ends when it is closed. Without a desktop to show it on (no
display at all, or one that does not answer) it says so on one line and ends with the frame's
status, not with the toolkit's advice to reinstall."""

import os
import subprocess
import sys

from support.desktop import DEADLINE, check, main

NO_DESKTOP_STATUS = 69
NEEDS_DESKTOP = "needs a desktop session (X11 or Wayland) to show its window"


def unused_display():
    # Far above the numbers the tests' own X servers take (Xvfb -displayfd picks the lowest free).
    number = 60000 + os.getpid() % 5000
    while os.path.exists("/tmp/.X11-unix/X%d" % number):
        number += 1
    return ":%d" % number


def check_says_no_desktop(executable, env, what):
    result = subprocess.run([executable], env=env, capture_output=True, text=True, timeout=DEADLINE)
    lines = result.stderr.splitlines()
    check(result.returncode == NO_DESKTOP_STATUS and len(lines) == 1 and NEEDS_DESKTOP in lines[0],
          "%s: status %d, said %r" % (what, result.returncode, result.stderr))


def scenario(desktop, executable):
    allowed = sorted(os.sched_getaffinity(0))
    for count in (1, 2):
        if len(allowed) < count:
            continue
        cpus = ",".join(map(str, allowed[:count]))
        desktop.start(executable, prefix=["taskset", "-c", cpus])
        desktop.close_window()
        status = desktop.ended()
        check(status == 0, "exit status %d after closing the window on CPUs %s" % (status, cpus))

    bare = {k: v for k, v in desktop.env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
    check_says_no_desktop(executable, bare, "without a display")
    check_says_no_desktop(executable, dict(bare, DISPLAY=unused_display()), "with a display nobody serves")
    # Started for the checks of main(): the window the desktop entry names.
    desktop.start(executable)


if __name__ == "__main__":
    sys.exit(main(scenario))
