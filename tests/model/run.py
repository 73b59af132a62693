# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Random real input against the model: after every step what a person perceives must be
the model's state; every tenth step and at the end, the pixels too. A mismatch stops the run
and is cut down to the shortest sequence that still fails, printed as a command that replays
it and as a row for the shared case table.

    run.py --backend qt|wayland|wine|web --program numerel|pictavo --target PROGRAM-OR-PAGES
           [--wintest WINTEST.exe] [--seed N ...] [--steps N] [--minutes M] [--replay JSON]
           [--shrink-minutes M] [--shots DIR] [--report FILE]

Private memory is sampled every SAMPLE_EVERY steps of a process's life once it has lived
WARM_UP steps; its growth is the least-squares slope of the samples of the longest life.
"""

import argparse
import json
import os
import shlex
import sys
import time

import generator
import model
from support.runner import Failure, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))

PIXELS_EVERY = 10
# A process's first steps fill caches, fonts and the screen reader's tree: not growth.
WARM_UP = 100
SAMPLE_EVERY = 50
# A slope is only told from this many samples of one life.
LEAST_SAMPLES = 5


class Mismatch(Exception):
    def __init__(self, index, message):
        super().__init__(message)
        self.index = index
        self.message = message


def seen_as(expected, perceived):
    """Whether what is perceived is the model's state; the focus is not asked for while an
    error box holds it."""
    if expected["ended"]:
        return perceived.get("ended") and perceived.get("status") == 0
    if perceived.get("ended"):
        return False
    if expected["error"] is not None:
        return {k: v for k, v in perceived.items() if k != "focus"} == \
            {k: v for k, v in expected.items() if k != "focus"}
    return perceived == expected


def difference(expected, perceived):
    keys = sorted(set(expected) | set(perceived))
    return "; ".join("%s: model %r, perceived %r" % (k, expected.get(k), perceived.get(k)) for k in keys
                     if expected.get(k) != perceived.get(k))


class Runner:
    def __init__(self, driver, program, memory_log=None):
        self.driver = driver
        self.program = program
        self.memory_log = memory_log  # called with (life, steps in this process, bytes)
        self.steps_run = 0
        self.lives = 0

    def play(self, steps, pixels_every=PIXELS_EVERY):
        """Plays the steps on a freshly started program; raises Mismatch at the first step
        whose effect is not what the model says."""
        m = self.program()
        self.driver.start()
        self.lives += 1
        lived = 0
        given = []
        for index, step in enumerate(steps):
            if not m.applicable(step):
                continue
            m.apply(step)
            self.driver.do(step)
            given.append(index)
            self.steps_run += 1
            if step[0] == "start":
                self.lives += 1
                lived = 0
            else:
                lived += 1
            self.driver.after(m.state)
            self.check(index, m.state, pixels=len(given) % pixels_every == 0)
            if not m.state["ended"] and lived >= WARM_UP and lived % SAMPLE_EVERY == 0:
                self.sample(lived)
        self.check(len(steps) - 1, m.state, pixels=True)
        return m.state

    def sample(self, lived):
        if self.memory_log:
            size = self.driver.memory()
            if size is not None:
                self.memory_log(self.lives, lived, size)

    def check(self, index, expected, pixels):
        last = [None]

        def agrees():
            last[0] = self.driver.perceive()
            return seen_as(expected, last[0])
        try:
            wait_for("the model's state", agrees)
        except Failure:
            raise Mismatch(index, difference(expected, last[0]))
        if pixels:
            failures = []

            def painted():
                failures[:] = self.driver.pixel_failures(expected)
                return not failures
            try:
                wait_for("the pixels of the model's state", painted, interval=0.2)
            except Failure:
                raise Mismatch(index, "pixels: " + "; ".join(failures))

    def fails(self, steps):
        try:
            self.play(steps)
            return None
        except Mismatch as mismatch:
            return mismatch


def shrink(runner, steps, mismatch, say=print, deadline=None):
    """The shortest sequence found that still fails: first what follows the failing step is
    cut, then delta debugging takes out ever smaller runs of steps, until `deadline` (a
    time.monotonic() value) if one is given: then the shortest found so far."""
    steps = steps[:mismatch.index + 1]
    granularity = 2
    while len(steps) >= 2:
        if deadline is not None and time.monotonic() > deadline:
            say("  out of time to shrink: %d steps" % len(steps), flush=True)
            break
        size = max(1, len(steps) // granularity)
        cut = False
        for start in range(0, len(steps), size):
            candidate = steps[:start] + steps[start + size:]
            found = runner.fails(candidate)
            if found:
                say("  still fails with %d steps: %s" % (len(candidate), found.message), flush=True)
                steps, mismatch = candidate[:found.index + 1], found
                granularity = max(granularity - 1, 2)
                cut = True
                break
        if not cut:
            if size == 1:
                break
            granularity = min(granularity * 2, len(steps))
    return steps, mismatch


def as_case(program_name, steps, state):
    """The sequence as a row of the shared case table: a row of its own kind when it is typing
    and one press, else the steps with the state they must end in."""
    fills = [s for s in steps if s[0] == "fill"]
    if program_name == "numerel" and steps and steps[-1][0] == "click" and len(fills) == len(steps) - 1 \
            and len({s[1] for s in fills}) == len(fills):
        row = {"type": {s[1]: s[2] for s in fills}, "press": steps[-1][1]}
        if state["error"] is not None:
            number = int(state["error"].split("'")[1])
            row.update(number=number, message=model.RuntimeFault.MESSAGES[number])
        else:
            label = "Результат угла" if steps[-1][1] in ("Sin", "Cos") else "Результат"
            row["shows"] = {label: state["captions"][label].replace(",", ".")}
        return row
    return {"steps": [list(s) for s in steps], "state": state}


def replay_command(args, steps):
    wintest = ["--wintest", os.path.abspath(args.wintest)] if args.wintest else []
    return " ".join(["/usr/bin/python3", os.path.abspath(__file__), "--backend", args.backend, "--program",
                     args.program, "--target", os.path.abspath(args.target), *wintest, "--replay",
                     shlex.quote(json.dumps([list(s) for s in steps], ensure_ascii=False))])


def make_driver(args, program):
    if args.backend == "qt":
        from qt_driver import QtDriver
        return QtDriver(program, args.target, args.shots)
    if args.backend == "wayland":
        from wayland_driver import WaylandDriver
        return WaylandDriver(program, args.target, args.shots)
    if args.backend == "wine":
        from wine_driver import WineDriver
        return WineDriver(program, args.target, args.wintest, args.shots)
    from web_driver import WebDriver
    return WebDriver(program, args.target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--backend", choices=("qt", "wayland", "wine", "web"), required=True)
    parser.add_argument("--program", choices=sorted(model.PROGRAMS), required=True)
    parser.add_argument("--target", required=True, help="the program, or the folder of the pages")
    parser.add_argument("--wintest", help="the Win32 test driver, which reads the state under Wine")
    parser.add_argument("--seed", type=int, nargs="*", default=[1])
    parser.add_argument("--steps", type=int, default=300)
    parser.add_argument("--minutes", type=float, help="new seeds, one after another, for this long")
    parser.add_argument("--end-rate", type=float, default=0.02)
    parser.add_argument("--replay", help="the steps to play, as printed by a failing run")
    parser.add_argument("--shrink-minutes", type=float, help="stop shrinking a failure after this long")
    parser.add_argument("--shots", default=os.path.join(os.environ.get("TMPDIR", "/tmp"), "model-shots"))
    parser.add_argument("--report", help="a JSON file for the run's figures")
    args = parser.parse_args()
    if args.backend == "wine" and not args.wintest:
        parser.error("--backend wine needs --wintest")
    program = model.PROGRAMS[args.program]

    lives = {}  # process start -> [(steps lived, bytes)]

    def memory_log(life, lived, size):
        lives.setdefault(life, []).append((lived, size))

    driver = make_driver(args, program)
    runner = Runner(driver, program, memory_log)
    failures, seeds = [], []
    status = 0
    try:
        if args.replay:
            runs = [("replay", [tuple(s) for s in json.loads(args.replay)])]
        else:
            runs = None
        deadline = time.monotonic() + args.minutes * 60 if args.minutes else None
        seed_list = list(args.seed)
        while True:
            if runs is not None:
                if not runs:
                    break
                name, steps = runs.pop()
            else:
                if deadline is None and not seed_list:
                    break
                if deadline is not None and time.monotonic() > deadline:
                    break
                seed = seed_list.pop(0) if seed_list else seeds[-1] + 1
                seeds.append(seed)
                name = "seed %d" % seed
                steps = generator.Generator(args.program, seed, driver.kinds, args.end_rate).steps(args.steps)
            mismatch = runner.fails(steps)
            if not mismatch:
                print("%s %s %s: %d steps as the model says" % (args.backend, args.program, name, len(steps)),
                      flush=True)
                continue
            status = 1
            print("FAIL: %s %s %s, step %d %r: %s" % (args.backend, args.program, name, mismatch.index,
                                                     steps[mismatch.index], mismatch.message), flush=True)
            print("replay unshrunk:", replay_command(args, steps[:mismatch.index + 1]), flush=True)
            shrink_deadline = time.monotonic() + args.shrink_minutes * 60 if args.shrink_minutes else None
            shrunk, mismatch = shrink(runner, steps, mismatch, deadline=shrink_deadline) \
                if runs is None else (steps, mismatch)
            m = program()
            for step in shrunk:
                if m.applicable(step):
                    m.apply(step)
            print("shrunk to %d steps: %s" % (len(shrunk), mismatch.message))
            print("replay:", replay_command(args, shrunk))
            case = as_case(args.program, shrunk, m.state)
            print("case:", json.dumps(case, ensure_ascii=False))
            failures.append({"run": name, "steps": [list(s) for s in shrunk], "message": mismatch.message,
                             "case": case})
    finally:
        driver.close()
    growth, longest = memory_growth(lives)
    print("%s %s: %d steps, seeds %s, %d failures, private memory growth %s per 10,000 steps%s"
          % (args.backend, args.program, runner.steps_run, seeds or "-", len(failures),
             "%+.0f KiB" % (growth / 1024) if growth is not None else "unmeasured",
             " (slope over %d samples of one life, steps %d to %d, %.1f to %.1f MiB)"
             % (len(longest), longest[0][0], longest[-1][0], longest[0][1] / 2 ** 20, longest[-1][1] / 2 ** 20)
             if growth is not None else ""))
    if args.report:
        with open(args.report, "w") as f:
            json.dump({"backend": args.backend, "program": args.program, "steps": runner.steps_run, "seeds": seeds,
                       "failures": failures, "growth_per_10000": growth, "growth_samples": longest,
                       "samples": [life for life in lives.values() if life]}, f, ensure_ascii=False)
    return status


def slope(samples):
    """The least-squares slope of bytes over steps."""
    n = len(samples)
    mean_x = sum(x for x, _ in samples) / n
    mean_y = sum(y for _, y in samples) / n
    spread = sum((x - mean_x) ** 2 for x, _ in samples)
    return sum((x - mean_x) * (y - mean_y) for x, y in samples) / spread


def memory_growth(lives):
    """Bytes gained per 10,000 steps, and the samples it is told from: the slope of the
    samples of the process that lived longest after its warm-up. Lives are not joined: a
    process that starts anew starts from its own figure, and short lives are mostly warm-up."""
    longest = max(lives.values(), key=lambda samples: (samples[-1][0] - samples[0][0], len(samples)), default=[])
    if len(longest) < LEAST_SAMPLES:
        return None, longest
    return slope(longest) * 10000, longest


if __name__ == "__main__":
    sys.exit(main())
