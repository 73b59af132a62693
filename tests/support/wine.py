# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Wine for the Windows programs' tests and benchmarks: a private Xvfb, a fresh prefix and,
when asked, a user locale made for the run alone, the user's system colours and the screen's
DPI."""

import os
import shutil
import subprocess
import tempfile

from . import locales, screen


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


# A dark scheme of the system colours, as a user sets one: light text on dark faces and fields.
DARK_COLOURS = {"Window": "32 32 32", "WindowText": "255 255 255", "ButtonFace": "48 48 48",
                "ButtonText": "255 255 255", "WindowFrame": "255 255 255", "GrayText": "160 160 160",
                "ButtonShadow": "24 24 24", "ButtonHilight": "96 96 96", "ButtonLight": "72 72 72",
                "ButtonDkShadow": "0 0 0", "Menu": "48 48 48", "MenuText": "255 255 255"}


class Wine:
    def __init__(self, locale="C.UTF-8", colours=None, dpi=None, size=(1024, 768)):
        self.xvfb, display = screen.start_xvfb(size=size)
        self.prefix = tempfile.mkdtemp(prefix="wine-prefix-")
        self.env = dict(os.environ, DISPLAY=display, WINEPREFIX=self.prefix, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL=locale)
        if locale != "C.UTF-8":
            # The locale is made for this run only, in its own folder.
            self.env.update(locales.make(os.path.join(self.prefix, "locales"), locale))
        # Where the driver's xdotool runs leave their status.
        self.env["WINTEST_SCRATCH"] = os.path.join(self.prefix, "scratch")
        os.makedirs(self.env["WINTEST_SCRATCH"])
        subprocess.run(["wineboot", "--init"], env=self.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
        if dpi:
            # The screen's DPI for every program of the prefix, read when the server starts again.
            subprocess.run(["wine", "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                            "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=self.env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
        subprocess.run(["wineserver", "--wait"], env=self.env, timeout=240)
        if colours:
            # The user's system colours, read as a program starts. They are what the classic look
            # draws with: Windows puts a scheme of them in force with its visual styles off, as its
            # high-contrast themes do, and so does this (the common controls 6 draw Wine's theme).
            scheme = os.path.join(self.prefix, "colours.reg")
            with open(scheme, "w", encoding="utf-8") as f:
                f.write("REGEDIT4\n\n[HKEY_CURRENT_USER\\Control Panel\\Colors]\n")
                f.writelines('"%s"="%s"\n' % item for item in colours.items())
                f.write('\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager]\n'
                        '"ThemeActive"="0"\n')
            subprocess.run(["wine", "regedit", windows_path(scheme)], env=self.env, check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=240)
            subprocess.run(["wineserver", "--wait"], env=self.env, timeout=240)

    def run(self, *args, env=None):
        """Runs a Windows program to its end, with `env` added to the prefix's environment."""
        return subprocess.run(["wine", *args], env=dict(self.env, **(env or {})), capture_output=True, text=True,
                              timeout=240)

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env)
        self.xvfb.terminate()
        self.xvfb.wait()
        shutil.rmtree(self.prefix, ignore_errors=True)
