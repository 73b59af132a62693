# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The programs a build makes, as CMake wrote them into its programs.json: each a dict of
"target", "name", "file" (the built program, or its page) and "desktop_id"."""

import json
import os
import re


def read(where):
    """The programs of `where`, a build folder or its programs.json."""
    path = os.path.join(where, "programs.json") if os.path.isdir(where) else where
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def targets(where):
    return [p["target"] for p in read(where)]


def declared(source):
    """The programs' targets as the sources declare them, in their add_frame_program calls, for
    what runs before any build is configured: sorted, as ./dev lists them."""
    found = []
    for folder, folders, files in os.walk(source):
        folders[:] = [f for f in folders if f not in ("build", ".git")]
        if "CMakeLists.txt" in files:
            with open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8") as f:
                found += re.findall(r"^add_frame_program\(([A-Za-z0-9_]+)", f.read(), re.M)
    return sorted(found)
