# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Orca, Debian's screen reader, in a test's private desktop.

It runs with a home of its own and no synthesizer; what it would say is read from its debug
log ("SPEECH OUTPUT: '...'"). Waits poll the log up to a generous deadline and never assert
how fast Orca speaks."""

import os
import re
import shutil
import subprocess
import tempfile

from .desktop import Failure, Reader, check, wait_for

# An utterance may hold line breaks (an error box's text does).
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)' ?[{\[]", re.DOTALL)

# Debian's /usr/bin/orca, run with two changes that only a test needs: its debug log is
# written line by line, so that what it said so far is in the file, and other Orcas of this
# user (other tests' own, side by side) do not stop it from starting.
LAUNCH = """
import builtins, importlib.machinery, importlib.util, sys
builtin_open = builtins.open
def line_buffered_open(file, mode="r", buffering=-1, *args, **kwargs):
    if buffering == -1 and "w" in mode and "b" not in mode:
        buffering = 1
    return builtin_open(file, mode, buffering, *args, **kwargs)
builtins.open = line_buffered_open
loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
launcher = importlib.util.module_from_spec(importlib.util.spec_from_loader("orca_launcher", loader))
loader.exec_module(launcher)
launcher.otherOrcas = lambda: []
sys.argv = ["orca", "--debug-file", sys.argv[1]]
sys.exit(launcher.main())
"""


class Orca:
    def __init__(self, desktop, language="ru_RU"):
        self.home = tempfile.mkdtemp(prefix="orca-home-")
        # Orca's role names come from the C library's translations, which need the locale
        # itself; a test machine need not have it generated, so it is built here.
        locales = os.path.join(self.home, "locales")
        os.makedirs(locales)
        subprocess.run(["localedef", "-i", language, "-f", "UTF-8", os.path.join(locales, language + ".UTF-8")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        desktop.env["LOCPATH"] = locales
        self.log = os.path.join(self.home, "orca.log")
        env = dict(desktop.env, LC_ALL=language + ".UTF-8", LANG=language + ".UTF-8", HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                   XDG_DATA_HOME=os.path.join(self.home, "data"), XDG_CACHE_HOME=os.path.join(self.home, "cache"),
                   # No synthesizer: nothing to spawn, so Orca goes on without one at once.
                   SPEECHD_CMD=os.path.join(self.home, "no-speech-dispatcher"))
        self.process = subprocess.Popen(["/usr/bin/python3", "-c", LAUNCH, self.log], env=env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Ready once it has said that it started.
        wait_for("Orca to start", lambda: self.said(), deadline=60)

    def said(self, since=0):
        """Everything Orca has said, in order, from utterance number `since` on, each with its
        white space as single spaces."""
        try:
            with open(self.log, encoding="utf-8", errors="replace") as log:
                # The log indents an utterance's later lines: each utterance as one line.
                spoken = [" ".join(u.split()) for u in SPOKEN.findall(log.read())]
        except FileNotFoundError:
            return []
        return spoken[since:]

    def mark(self):
        return len(self.said())

    def wait_for_speech(self, what, matches, since):
        """The first utterance after `since` for which matches(utterance) holds."""
        try:
            return wait_for("Orca to say " + what, lambda: next((u for u in self.said(since) if matches(u)), None))
        except Failure:
            raise Failure("Orca did not say %s; it said %r" % (what, self.said(since)))

    def wait_for_utterances(self, expected, since):
        """Waits until Orca has said each of `expected`, whole and in this order, after `since`."""
        def found():
            said = self.said(since)
            position = 0
            for utterance in expected:
                try:
                    position = said.index(utterance, position) + 1
                except ValueError:
                    return False
            return True
        try:
            wait_for("Orca to say %r" % (expected,), found)
        except Failure:
            raise Failure("Orca did not say %r; it said %r" % (expected, self.said(since)))

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


def with_orca(desktop, executable, program, cases):
    """Starts Orca, then the program on a Russian desktop; once Orca has read the window,
    cases(orca, reader) runs; then the window is closed by its frame."""
    orca = Orca(desktop)
    try:
        desktop.start(executable, "ru_RU.UTF-8")
        reader = Reader(program)
        orca.wait_for_utterances(["Form1."], 0)
        cases(orca, reader)
        desktop.close_window()
        check(desktop.ended() == 0, "did not end when closed")
    finally:
        orca.close()


# The steps of a person using a window with the keyboard alone, as the Orca tests write them:
# ("tab", n, name[, then]) presses Tab n times (Shift+Tab when n < 0) and waits for Orca to say
# the control it lands on, and `then` when given; ("type", text); ("key", key).
def perform(desktop, orca, step):
    if step[0] == "tab":
        mark = orca.mark()
        desktop.key(*(["Tab"] * step[1] if step[1] > 0 else ["shift+Tab"] * -step[1]))
        orca.wait_for_speech(step[2], lambda u: u.startswith(step[2] + " "), mark)
        if len(step) > 3:
            orca.wait_for_utterances([step[3]], mark)
    elif step[0] == "type":
        desktop.type(step[1])
    else:
        desktop.key(step[1])
