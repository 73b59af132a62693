# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmarks under a private Xvfb and prints a table of medians, with min, max
and the ratio to the bare Qt reference measured in the same run, on all CPUs and on one;
writes it as JSON too. Ends with status 1 if a program never painted its window."""

import argparse
import datetime
import json
import math
import os
import platform
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from support import screen
from support.programs import read as read_programs
from support.programs import targets as built_targets
from support.screen import put_in_readme

def programs(build):
    """Name and path of each program measured: the reference window, the build's programs as
    its programs.json lists them, and Pictavo decoding its pictures before it paints."""
    with open(os.path.join(build, "programs.json"), encoding="utf-8") as f:
        built = [(p["target"], p["file"]) for p in json.load(f)]
    return [("reference", os.path.join(build, "bench/bench_reference")), *built,
            ("pictavo_eager_decode", os.path.join(build, "bench/bench_pictavo_eager"))]


PROGRAMS = []  # programs(--bin), once the arguments are read

PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "pictures", "images")


def memory_floors(build):
    """For each built program, the reference window made to show the faces the program's plan
    gives its texts and to keep its pictures scaled to their places: the least memory any
    program showing that window needs, which the program's own is read against."""
    floors = {}
    reference = os.path.join(build, "bench/bench_reference")
    for program in read_programs(build):
        tool = program["file"] + "_plan"
        if not os.path.exists(tool):  # a tree of stand-ins (the hang test's) has no plans
            continue
        plan = json.loads(subprocess.run([tool], check=True, capture_output=True).stdout)
        texts, pictures = {}, []
        for control in plan["controls"]:
            if control["picture"]:
                pictures += ["--picture", os.path.join(PICTURES, control["picture"] + ".jpg"),
                             str(control["rect"]["width"]), str(control["rect"]["height"])]
            elif control["kind"] in ("button", "label", "textBox"):
                face = control["face"]
                key = (face["family"], face["pixels"], face["weight"], face["italic"])
                texts.setdefault(key, []).append(control["caption"] or "0")
        arguments = []
        for (family, pixels, weight, italic), captions in texts.items():
            arguments += ["--text", family, str(pixels), str(weight), "1" if italic else "0", " ".join(captions)]
        floors[program["target"]] = ("reference_" + program["target"], [reference, *arguments, *pictures])
    return floors


def summary(values):
    return {"median": statistics.median(values), "min": min(values), "max": max(values), "runs": len(values)}


def median_interval(values, confidence=0.95):
    """A distribution-free interval for the median: order statistics j and n+1-j, where j is
    the largest with P(Binomial(n, 1/2) < j) <= (1 - confidence) / 2. None for too few values."""
    ordered = sorted(values)
    n = len(ordered)
    tail, j, below = (1 - confidence) / 2, 0, 0.0
    while j < n // 2:
        below += math.comb(n, j) / 2 ** n  # now P(B <= j) = P(B < j + 1)
        if below > tail:
            break
        j += 1
    if j == 0:
        return None
    return ordered[j - 1], ordered[n - j]


def ratio_summary(ratios):
    row = {"median": statistics.median(ratios), "rounds": len(ratios)}
    interval = median_interval(ratios)
    if interval:
        row["low"], row["high"] = interval
        row["half_width"] = max(row["median"] - interval[0], interval[1] - row["median"])
    return row


def machine():
    cpu = ""
    try:
        with open("/proc/cpuinfo") as info:
            cpu = next(line.split(":", 1)[1].strip() for line in info if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return "%s, %d cores, %s" % (cpu or platform.machine(), os.cpu_count(), platform.platform())


class Hang(Exception):
    """A start that painted nothing before the deadline. Never retried: a program that hangs
    now and then would otherwise pass for one whose display did not open."""


class Starter:
    """Runs one measured start; a start that fails (on a busy machine the display now and then
    does not open) is retried, counted and reported, and only a program that keeps failing
    ends the run. A start that hangs raises Hang at once."""

    ATTEMPTS = 3
    HUNG = 3  # firstpaint's status when the window painted nothing before its deadline

    def __init__(self, env, deadline):
        self.env, self.deadline = env, deadline
        self.starts = self.failed = self.hung = 0

    def run(self, command):
        """Status, output and errors; status None if it did not end well after the deadline
        (firstpaint itself stuck, or a start not timed by firstpaint)."""
        # A process group of its own, so that a stuck firstpaint is ended with what it started.
        process = subprocess.Popen(command, env=self.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                   text=True, start_new_session=True)
        try:
            out, err = process.communicate(timeout=self.deadline + 30)
            return process.returncode, out, err
        except subprocess.TimeoutExpired:
            return None, "", "still running %d s after it began" % (self.deadline + 30)
        finally:
            if process.poll() is None:  # not reaped yet, so the group is still ours
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()

    def __call__(self, command):
        what = " ".join(os.path.basename(c) for c in command)
        for attempt in range(self.ATTEMPTS):
            self.starts += 1
            status, out, err = self.run(command)
            try:
                if status == 0:
                    return json.loads(out)
            except ValueError:
                pass
            if status in (None, self.HUNG):
                self.hung += 1
                raise Hang("%s: %s" % (what, err.strip()[-300:]))
            self.failed += 1
            print("bench: a start failed (%s), status %d: %s" % (what, status, err.strip()[-300:]), file=sys.stderr)
        raise RuntimeError("%s failed %d times in a row" % (command[-2:], self.ATTEMPTS))


class Rounds:
    """First paints of every program started one way (on all the bench's CPUs, or on one),
    over the rounds that started them so: times, and each round's ratio to the reference."""

    def __init__(self, names, cpu=None):
        self.cpu = cpu
        self.times = {name: [] for name in names}
        self.ratios = {name: [] for name in names if name != "reference"}
        self.hung = {}  # name: the round, counted from 1, in which it did not paint
        self.rounds = 0

    def to_start(self):
        """Those still to start; none once the reference hung, as nothing has a ratio then."""
        return [] if "reference" in self.hung else [name for name in self.times if name not in self.hung]

    def add(self, measured):
        for name, ms in measured.items():
            self.times[name].append(ms)
        for name, ratios in self.ratios.items():
            if name in measured and "reference" in measured:
                ratios.append(measured[name] / measured["reference"])

    def results(self):
        return {"first_paint_ms": {n: summary(ts) for n, ts in self.times.items() if ts},
                "first_paint_ratio": {n: ratio_summary(rs) for n, rs in self.ratios.items() if rs},
                "hung_in_round": self.hung}


def first_paint_table(heading, ratio_heading, results, deadline):
    """The table's lines for one Rounds' results; a program that hung says so in its row."""
    lines = ["| %s | median ms | min | max | %s | 95 %% interval |" % (heading, ratio_heading),
             "| --- | ---: | ---: | ---: | ---: | ---: |"]
    for name, _ in PROGRAMS:
        if name in results["hung_in_round"]:
            lines.append("| %s | HUNG: no frame within %d s, round %d | | | | |" % (
                name, deadline, results["hung_in_round"][name]))
            continue
        row = results["first_paint_ms"].get(name)
        if row is None:
            lines.append("| %s | not started | | | | |" % name)
            continue
        ratio = results["first_paint_ratio"].get(name)
        if name == "reference":
            shown, interval = "1.00", ""
        elif ratio is None:
            shown, interval = "", ""
        else:
            shown = "%.3f" % ratio["median"]
            interval = "%.3f–%.3f" % (ratio["low"], ratio["high"]) if "low" in ratio else ""
        lines.append("| %s | %.1f | %.1f | %.1f | %s | %s |" % (name, row["median"], row["min"], row["max"],
                                                               shown, interval))
    return lines


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=60, help="interleaved rounds to first paint, at least")
    parser.add_argument("--max-rounds", type=int, default=500,
                        help="more rounds, in batches, until every ratio's interval is narrow enough")
    parser.add_argument("--half-width", type=float, default=0.025,
                        help="the widest 95 %% interval of a ratio, either side of its median")
    parser.add_argument("--one-cpu-rounds", type=int, default=30,
                        help="of the first rounds, how many also start every program on one CPU")
    parser.add_argument("--deadline", type=int, default=30,
                        help="seconds a start has to paint before it counts as hung")
    parser.add_argument("--memory-rounds", type=int, default=5, help="starts of each program read for memory")
    parser.add_argument("--phase-rounds", type=int, default=20, help="starts of each program split into phases")
    parser.add_argument("--bin", required=True, help="the build tree")
    parser.add_argument("--out", required=True, help="where the JSON goes")
    parser.add_argument("--readme", help="a Markdown file whose benchmark section gets the table")
    args = parser.parse_args()
    args.max_rounds = max(args.max_rounds, args.rounds)
    args.one_cpu_rounds = min(args.one_cpu_rounds, args.rounds)
    # Ended from outside (ctest's timeout, a terminal's Ctrl-C): still clean up below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))

    xvfb, display = screen.start_xvfb(black_root=True)
    runtime = tempfile.mkdtemp(prefix="bench-runtime-")
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)
    firstpaint = os.path.join(args.bin, "bench/firstpaint")
    start = Starter(env, args.deadline)
    began = time.monotonic()
    try:
        # Read with the desktop up, so a tree that is no build fails as any run does: cleaned up.
        PROGRAMS[:] = programs(args.bin)
        names = [name for name, _ in PROGRAMS]
        paths = dict(PROGRAMS)

        def paint(name, cpu=None):
            command = [firstpaint, "--deadline", str(args.deadline)]
            if cpu is not None:
                command += ["--cpu", str(cpu)]
            result = start(command + [os.path.join(args.bin, paths[name])])
            # The row says one CPU: that is what the program was allowed once it had painted.
            if cpu is not None and result.get("cpus") != str(cpu):
                raise RuntimeError("%s ran on CPUs %s, not on CPU %d alone" % (name, result.get("cpus"), cpu))
            return result["first_paint_ms"]

        # Warm the fontconfig cache and the page cache first: cold starts are not measured.
        for name in names:
            paint(name)

        # Interleaved rounds, so that drift hits every program alike, each round in another
        # order so that none always follows the same one. Every round gives each program's
        # ratio to the reference started next to it, the same way. The first rounds also
        # start each on one CPU, the first the bench may use, as on a virtual machine of one.
        everywhere = Rounds(names)
        one_cpu = Rounds(names, cpu=min(os.sched_getaffinity(0)))
        rounds = 0
        while True:
            target = args.rounds if rounds < args.rounds else min(rounds + 20, args.max_rounds)
            while rounds < target:
                ways = [way for way in ([everywhere] + ([one_cpu] if rounds < args.one_cpu_rounds else []))
                        if way.to_start()]
                starts = [(way, name) for way in ways for name in way.to_start()]
                measured = {way: {} for way in ways}
                for way, name in starts[rounds % len(starts):] + starts[:rounds % len(starts)]:
                    try:
                        measured[way][name] = paint(name, way.cpu)
                    except Hang as hang:
                        # Reported in its row and not started that way again; with nothing
                        # to compare the others with on all CPUs, the run cannot go on.
                        print("bench: hung in round %d: %s" % (rounds + 1, hang), file=sys.stderr)
                        way.hung[name] = rounds + 1
                        if way is everywhere and name == "reference":
                            raise
                for way in ways:
                    way.add(measured[way])
                    way.rounds += 1
                rounds += 1
            widths = [ratio_summary(r).get("half_width") for n, r in everywhere.ratios.items()
                      if n not in everywhere.hung]
            if rounds >= args.max_rounds or all(w is not None and w < args.half_width for w in widths):
                break

        measurable = everywhere.to_start()
        floors = {program: floor for program, floor in memory_floors(args.bin).items() if program in measurable}
        commands = {name: [paths[name]] for name in measurable}
        commands.update({floor: command for floor, command in floors.values()})
        memory = {name: [] for name in commands}
        for _ in range(args.memory_rounds):
            for name, command in commands.items():
                memory[name].append(start([firstpaint, "--deadline", str(args.deadline), "--memory", *command]))

        phases = {name: {"application_ms": [], "build_ms": [], "show_and_paint_ms": []}
                  for name in ("reference", *built_targets(args.bin)) if name in measurable}
        for _ in range(args.phase_rounds):
            for name in phases:
                for phase, value in start([os.path.join(args.bin, "bench/bench_startup_phases"), name]).items():
                    phases[name][phase].append(value)

        inprocess_json = os.path.join(runtime, "inprocess.json")
        subprocess.run([os.path.join(args.bin, "bench/bench_inprocess"), "-silent"],
                       env=dict(env, BENCH_JSON=inprocess_json), check=True,
                       stdout=subprocess.DEVNULL)
        with open(inprocess_json) as f:
            inprocess = json.load(f)
    finally:
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(runtime, ignore_errors=True)

    def memory_rows(field):
        rows = {n: summary([r[field] for r in rs]) for n, rs in memory.items()}
        for name, row in rows.items():
            row["ratio"] = row["median"] / rows["reference"]["median"]
            if name in floors:
                row["floor"] = floors[name][0]
                row["above_floor"] = row["median"] - rows[floors[name][0]]["median"]
        return rows

    results = {
        "date": datetime.date.today().isoformat(),
        "machine": machine(),
        "rounds": rounds,
        "seconds": round(time.monotonic() - began),
        "starts": start.starts,
        "failed_starts": start.failed,
        "hung_starts": start.hung,
        "deadline_s": args.deadline,
        **everywhere.results(),
        "one_cpu": {"cpu": one_cpu.cpu, "rounds": one_cpu.rounds, **one_cpu.results()},
        "memory_rounds": args.memory_rounds,
        "rss_anon_kb": memory_rows("rss_anon_kb"),
        "vmrss_kb": memory_rows("vmrss_kb"),
        "private_dirty_kb": memory_rows("private_dirty_kb"),
        "in_process_ms": inprocess,
        "phase_rounds": args.phase_rounds,
        "startup_phases_ms": {n: {p: statistics.median(v) for p, v in ps.items()} for n, ps in phases.items()},
    }
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=2)

    hung = ""
    if start.hung:
        hung = " %d %s painted nothing within %d s and %s not retried." % (
            start.hung, "start" if start.hung == 1 else "starts", args.deadline, "was" if start.hung == 1 else "were")
    lines = ["Measured %s on %s, warm caches, private Xvfb: %d interleaved rounds to the first painted "
             "frame, the first %d of them also on CPU %d alone, %d starts for memory and %d for the phases; "
             "%d of %d starts failed and were retried.%s" % (
                 results["date"], results["machine"], rounds, one_cpu.rounds, one_cpu.cpu, args.memory_rounds,
                 args.phase_rounds, start.failed, start.starts, hung), ""]
    lines += first_paint_table("start to first painted frame", "× reference, median of rounds", results,
                               args.deadline)
    if one_cpu.rounds:
        lines += [""] + first_paint_table("start to first painted frame, on one CPU",
                                          "× reference on one CPU, median of rounds", results["one_cpu"], args.deadline)
    lines += ["", "| memory 1 s after showing, median | VmRSS KiB | RssAnon KiB | × reference | Private_Dirty KiB "
              "| RssAnon above its floor's, KiB |",
              "| --- | ---: | ---: | ---: | ---: | ---: |"]
    for name in memory:
        anon = results["rss_anon_kb"][name]
        lines.append("| %s | %d | %d | %.2f | %d | %s |" % (
            name, results["vmrss_kb"][name]["median"], anon["median"], anon["ratio"],
            results["private_dirty_kb"][name]["median"],
            "%+d (%s)" % (anon["above_floor"], anon["floor"]) if "floor" in anon else ""))
    lines += ["", "| start inside the process, median ms | QApplication | build the window | show to the first frame on the server |",
              "| --- | ---: | ---: | ---: |"]
    for name, row in results["startup_phases_ms"].items():
        lines.append("| %s | %.1f | %.1f | %.1f |" % (name, row["application_ms"], row["build_ms"], row["show_and_paint_ms"]))
    lines += ["", "| in process | median ms | p99 ms | max ms | samples |", "| --- | ---: | ---: | ---: | ---: |"]
    for name, row in inprocess.items():
        lines.append("| %s | %.3f | %.3f | %.3f | %d |" % (name, row["median_ms"], row["p99_ms"], row["max_ms"], row["samples"]))
    table = "\n".join(lines)
    print(table)
    if args.readme:
        put_in_readme(args.readme, "bench", table)
    return 1 if everywhere.hung or one_cpu.hung else 0


if __name__ == "__main__":
    sys.exit(main())
