# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the drivers of the programs share, whichever back end they drive: the runner every
scenario ends through, the pixels of a picture, the case table's checks of a screenshot, the
programs the build makes, a private X server, desktop, Wayland, Wine and Chromium, and Orca.

Found as `support` on PYTHONPATH, which the build sets for every test and benchmark it runs
and ./dev for the scripts it runs itself."""
