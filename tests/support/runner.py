# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How every driver checks, waits and ends: a failed check is a Failure, a wait polls for an
effect up to a generous deadline (it never asserts speed), and a run ends by printing PASS or
what failed, with the exit status that says the same, whatever it started closed again."""

import subprocess
import time
import traceback

DEADLINE = 20.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(what, probe, deadline=DEADLINE, interval=0.05):
    """The first true value `probe` returns, polled every `interval` seconds; Failure after
    `deadline` seconds."""
    end = time.monotonic() + deadline
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > end:
            raise Failure("timed out waiting for " + what)
        time.sleep(interval)


def stop(*processes):
    """Ends each process that is still running: SIGTERM, then SIGKILL after five seconds."""
    for process in processes:
        if process and process.poll() is None:
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()


def verdict(steps, start, *closers, on_failure=None, trace=False):
    """Runs steps(s) on what start() returns; prints PASS, or FAIL and the failure (with its
    traceback when `trace`, then on_failure(s) for what a person should see of it); closes s
    and calls each of `closers` whatever happened; returns the exit status."""
    started = None
    try:
        started = start()
        steps(started)
    except Failure as failure:
        print("FAIL:", failure)
        if trace:
            traceback.print_exc()
        if on_failure and started:
            on_failure(started)
        return 1
    finally:
        if started:
            started.close()
        for close in closers:
            close()
    print("PASS")
    return 0


def report(failures):
    """Prints each failure, or PASS when there are none; returns the exit status."""
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS")
    return 1 if failures else 0
