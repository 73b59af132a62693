# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""source_tree.py record|compare STATE SOURCE_DIR BINARY_DIR

CTest runs `record` before a run of the tests and `compare` after it: `compare` fails, naming
them, if any file or folder of the source tree was made, changed or removed in between (Python
byte code beside a module, a screenshot, a scratch file). The presets' build trees (build/),
this build tree and git's own folder are not the source tree. Silent when nothing changed, so
that CTest's summary stays the last thing a run prints."""

import json
import os
import sys


def snapshot(source, binary):
    skip = {os.path.join(source, ".git"), os.path.join(source, "build"), os.path.realpath(binary)}
    found = {}
    for folder, subfolders, files in os.walk(source):
        subfolders[:] = [s for s in subfolders if os.path.join(folder, s) not in skip
                         and os.path.realpath(os.path.join(folder, s)) not in skip]
        for name in subfolders + files:
            path = os.path.join(folder, name)
            try:
                status = os.lstat(path)
            except FileNotFoundError:
                continue
            kind = "folder" if name in subfolders else "file"
            found[os.path.relpath(path, source)] = [kind, status.st_size if kind == "file" else 0, status.st_mtime_ns]
    return found


def main():
    action, state, source, binary = sys.argv[1:5]
    now = snapshot(source, binary)
    if action == "record":
        os.makedirs(os.path.dirname(state), exist_ok=True)
        with open(state, "w") as f:
            json.dump(now, f)
        return 0
    with open(state) as f:
        before = json.load(f)
    changes = (["made: " + p for p in sorted(now.keys() - before.keys())]
               + ["removed: " + p for p in sorted(before.keys() - now.keys())]
               + ["changed: " + p for p in sorted(now.keys() & before.keys())
                  if now[p] != before[p] and now[p][0] == "file"])
    if changes:
        print("FAIL: the tests wrote into the source tree %s:\n  %s" % (source, "\n  ".join(changes[:40])))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
