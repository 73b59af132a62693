# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Locales made for one test run alone: compiled into a folder of the run's own, which
LOCPATH names, so that nothing system-wide has to be installed or generated."""

import os
import subprocess


def make(folder, *locales):
    """Compiles each locale ("he_IL.UTF-8") into `folder`; returns the environment that
    gives a process the locale `locales[0]` from there."""
    os.makedirs(folder, exist_ok=True)
    for locale in locales:
        language, charset = locale.split(".")
        subprocess.run(["localedef", "-i", language, "-f", charset, os.path.join(folder, locale)], check=True)
    return {"LOCPATH": folder, "LC_ALL": locales[0], "LANG": locales[0]}
