# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run_qt.py PROGRAM PLAN_TOOL SHOWN_QT OUT_DIR SCALE

The Qt layer held to the plan: the plan at SCALE x 96 dpi from the program's plan tool, what
the window shows from shown_qt in a private Xvfb at QT_SCALE_FACTOR=SCALE, compared. Both
documents are kept in OUT_DIR (this test's own folder in the build tree)."""

import json
import os
import subprocess
import sys

from support import screen
import conformance


def main(program, plan_tool, shown_tool, out, scale):
    os.makedirs(out, exist_ok=True)
    plan_path, shown_path = os.path.join(out, "plan.json"), os.path.join(out, "shown.json")
    plan = subprocess.run([plan_tool, "--dpi", str(96 * scale)], check=True, capture_output=True,
                          text=True).stdout
    with open(plan_path, "w", encoding="utf-8") as f:
        f.write(plan)
    table = conformance.expectations(program)
    commands = []
    for command in table["commands"]:
        for name, text in command["type"].items():
            commands += ["--type", "%s=%s" % (name, text)]
        commands += ["--press", command["press"]]
    xvfb, display = screen.start_xvfb(size=(2400, 1800))
    try:
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_SCALE_FACTOR=str(scale),
                   LC_ALL="C.UTF-8", LANG="C.UTF-8")
        env.pop("QT_SCREEN_SCALE_FACTORS", None)
        env.pop("QT_AUTO_SCREEN_SCALE_FACTOR", None)
        run = subprocess.run([shown_tool, program, shown_path, *commands], env=env, timeout=240)
    finally:
        screen.stop(xvfb)
    if run.returncode != 0:
        print("FAIL: shown_qt stopped with status %d" % run.returncode)
        return 1
    with open(shown_path, encoding="utf-8") as f:
        shown = json.load(f)
    return 1 if conformance.verdict(json.loads(plan), shown, table) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])))
