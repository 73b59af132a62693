# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""leaves_no_temp.py [--fails] COMMAND...: runs COMMAND with a temporary directory of its own
and fails if COMMAND leaves anything in it, or if its exit status is not what was expected
(0, or not 0 with --fails: the error paths must clean up too)."""

import os
import subprocess
import sys
import tempfile

args = sys.argv[1:]
fails = args[:1] == ["--fails"]
if fails:
    args = args[1:]
with tempfile.TemporaryDirectory(prefix="leaves-no-temp-") as scratch:
    status = subprocess.run(args, env=dict(os.environ, TMPDIR=scratch)).returncode
    left = sorted(os.listdir(scratch))
if (status != 0) != fails:
    print("FAIL: exit status %d" % status)
    sys.exit(1)
if left:
    print("FAIL: left in the temporary directory: %s" % ", ".join(left))
    sys.exit(1)
print("PASS")
