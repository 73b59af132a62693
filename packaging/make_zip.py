# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""make_zip.py OUT.zip EPOCH NAME=FILE...: a zip whose bytes depend only on the files' contents
and EPOCH (every entry's time), not on the build's time, umask, folder or file system order."""

import sys
import time
import zipfile

out, epoch, entries = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
# Zip times are local times of day with two-second steps, from 1980 on.
stamp = time.gmtime(max(epoch, 315532800))[:6]
with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as archive:
    for entry in entries:
        name, path = entry.split("=", 1)
        info = zipfile.ZipInfo(name, stamp)
        # One mode for every entry, not the build's umask. Left at 0, zipfile stores 0600, and
        # unzip then unpacks files no one else may read: not even the web server they are for.
        info.create_system = 3  # Unix
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        with open(path, "rb") as f:
            archive.writestr(info, f.read(), compresslevel=9)
