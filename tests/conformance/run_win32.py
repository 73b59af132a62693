# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""run_win32.py PROGRAM PLAN_EXE SHOWN_WIN32 OUT_DIR SCALE

The Win32 layer held to the plan under Wine, in a fresh prefix whose screen is at SCALE x 96
dpi: the plan from the program's plan tool, what the window shows from shown_win32, compared.
Both documents are kept in OUT_DIR (this test's own folder in the build tree)."""

import json
import os
import sys

from support.wine import Wine, windows_path
import conformance


def main(program, plan_exe, shown_exe, out, scale):
    os.makedirs(out, exist_ok=True)
    shown_path = os.path.join(out, "shown.json")
    if os.path.exists(shown_path):
        os.remove(shown_path)
    table = conformance.expectations(program)
    commands = []
    for command in table["commands"]:
        for name, text in command["type"].items():
            commands += ["--type", "%s=%s" % (name, text)]
        commands += ["--press", command["press"]]
    wine = Wine(dpi=96 * scale if scale != 1 else None, size=(2400, 1800))
    try:
        plan = wine.run(plan_exe, "--dpi", str(96 * scale))
        run = wine.run(shown_exe, program, windows_path(shown_path), *commands)
    finally:
        wine.close()
    with open(os.path.join(out, "plan.json"), "w", encoding="utf-8") as f:
        f.write(plan.stdout)
    if plan.returncode != 0 or run.returncode != 0 or not os.path.exists(shown_path):
        print("FAIL: the plan tool stopped with %d, shown_win32 with %d: %s"
              % (plan.returncode, run.returncode, run.stderr[-2000:]))
        return 1
    with open(shown_path, encoding="utf-8") as f:
        shown = json.load(f)
    return 1 if conformance.verdict(json.loads(plan.stdout), shown, table) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], int(sys.argv[5])))
