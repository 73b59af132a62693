# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmarks under a private Xvfb and prints a table of medians, with min, max
and the ratio to the bare Qt reference measured in the same run; writes it as JSON too."""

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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "support"))
import screen  # noqa: E402

PROGRAMS = [  # name, path under the build tree
    ("reference", "bench/bench_reference"),
    ("numerel", "calculator/numerel"),
    ("pictavo", "pictures/pictavo"),
    ("pictavo_eager_decode", "bench/bench_pictavo_eager"),
]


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


def put_in_readme(readme, section, table):
    """Replaces what stands between the README's markers `<!-- SECTION: begin -->` and
    `<!-- SECTION: end -->` with `table`; a README without them is left alone."""
    begin, end = "<!-- %s: begin -->" % section, "<!-- %s: end -->" % section
    with open(readme) as f:
        text = f.read()
    if begin in text and end in text:
        text = text[:text.index(begin) + len(begin)] + "\n" + table + "\n" + text[text.index(end):]
        with open(readme, "w") as f:
            f.write(text)


def machine():
    cpu = ""
    try:
        with open("/proc/cpuinfo") as info:
            cpu = next(line.split(":", 1)[1].strip() for line in info if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return "%s, %d cores, %s" % (cpu or platform.machine(), os.cpu_count(), platform.platform())


class Starter:
    """Runs one measured start; a start that fails (on a busy machine the display now and then
    does not open) is retried, counted and reported, and only a program that keeps failing
    ends the run."""

    ATTEMPTS = 3

    def __init__(self, firstpaint, env):
        self.firstpaint, self.env = firstpaint, env
        self.starts = self.failed = 0

    def __call__(self, command):
        for attempt in range(self.ATTEMPTS):
            self.starts += 1
            done = subprocess.run(command, env=self.env, capture_output=True, text=True)
            try:
                if done.returncode == 0:
                    return json.loads(done.stdout)
            except ValueError:
                pass
            self.failed += 1
            print("bench: a start failed (%s), status %d: %s" % (
                " ".join(os.path.basename(c) for c in command), done.returncode, done.stderr.strip()[-300:]),
                file=sys.stderr)
        raise RuntimeError("%s failed %d times in a row" % (command[-2:], self.ATTEMPTS))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=60, help="interleaved rounds to first paint, at least")
    parser.add_argument("--max-rounds", type=int, default=500,
                        help="more rounds, in batches, until every ratio's interval is narrow enough")
    parser.add_argument("--half-width", type=float, default=0.025,
                        help="the widest 95 %% interval of a ratio, either side of its median")
    parser.add_argument("--memory-rounds", type=int, default=5, help="starts of each program read for memory")
    parser.add_argument("--phase-rounds", type=int, default=20, help="starts of each program split into phases")
    parser.add_argument("--bin", required=True, help="the build tree")
    parser.add_argument("--out", required=True, help="where the JSON goes")
    parser.add_argument("--readme", help="a Markdown file whose benchmark section gets the table")
    args = parser.parse_args()
    args.max_rounds = max(args.max_rounds, args.rounds)
    # Ended from outside (ctest's timeout, a terminal's Ctrl-C): still clean up below.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(128 + signal.SIGTERM))

    xvfb, display = screen.start_xvfb(black_root=True)
    runtime = tempfile.mkdtemp(prefix="bench-runtime-")
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)
    firstpaint = os.path.join(args.bin, "bench/firstpaint")
    start = Starter(firstpaint, env)
    names = [name for name, _ in PROGRAMS]
    paths = dict(PROGRAMS)
    began = time.monotonic()
    try:
        def paint(name):
            return start([firstpaint, os.path.join(args.bin, paths[name])])["first_paint_ms"]

        # Warm the fontconfig cache and the page cache first: cold starts are not measured.
        for name in names:
            paint(name)

        # Interleaved rounds, so that drift hits every program alike, each round in another
        # order so that none always follows the same one. Every round gives each program's
        # ratio to the reference started next to it.
        times = {name: [] for name in names}
        ratios = {name: [] for name in names if name != "reference"}
        rounds = 0
        while True:
            target = args.rounds if rounds < args.rounds else min(rounds + 20, args.max_rounds)
            while rounds < target:
                order = names[rounds % len(names):] + names[:rounds % len(names)]
                measured = {name: paint(name) for name in order}
                for name in names:
                    times[name].append(measured[name])
                for name in ratios:
                    ratios[name].append(measured[name] / measured["reference"])
                rounds += 1
            widths = [ratio_summary(r).get("half_width") for r in ratios.values()]
            if rounds >= args.max_rounds or all(w is not None and w < args.half_width for w in widths):
                break

        memory = {name: [] for name in names}
        for _ in range(args.memory_rounds):
            for name in names:
                memory[name].append(start([firstpaint, "--memory", os.path.join(args.bin, paths[name])]))

        phases = {name: {"application_ms": [], "build_ms": [], "show_and_paint_ms": []}
                  for name in ("reference", "numerel", "pictavo")}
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
        for row in rows.values():
            row["ratio"] = row["median"] / rows["reference"]["median"]
        return rows

    results = {
        "date": datetime.date.today().isoformat(),
        "machine": machine(),
        "rounds": rounds,
        "seconds": round(time.monotonic() - began),
        "starts": start.starts,
        "failed_starts": start.failed,
        "first_paint_ms": {n: summary(ts) for n, ts in times.items()},
        "first_paint_ratio": {n: ratio_summary(rs) for n, rs in ratios.items()},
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

    lines = ["Measured %s on %s, warm caches, private Xvfb: %d interleaved rounds to the first painted "
             "frame, %d starts for memory and %d for the phases; %d of %d starts failed and were "
             "retried." % (results["date"], results["machine"], rounds, args.memory_rounds,
                           args.phase_rounds, start.failed, start.starts), ""]
    lines += ["| start to first painted frame | median ms | min | max | × reference, median of rounds | 95 % interval |",
              "| --- | ---: | ---: | ---: | ---: | ---: |"]
    for name, row in results["first_paint_ms"].items():
        ratio = results["first_paint_ratio"].get(name)
        if ratio is None:
            shown, interval = "1.00", ""
        else:
            shown = "%.3f" % ratio["median"]
            interval = "%.3f–%.3f" % (ratio["low"], ratio["high"]) if "low" in ratio else ""
        lines.append("| %s | %.1f | %.1f | %.1f | %s | %s |" % (name, row["median"], row["min"], row["max"],
                                                               shown, interval))
    lines += ["", "| memory 1 s after showing, median | VmRSS KiB | RssAnon KiB | × reference | Private_Dirty KiB |",
              "| --- | ---: | ---: | ---: | ---: |"]
    for name in names:
        lines.append("| %s | %d | %d | %.2f | %d |" % (name, results["vmrss_kb"][name]["median"],
                                                       results["rss_anon_kb"][name]["median"],
                                                       results["rss_anon_kb"][name]["ratio"],
                                                       results["private_dirty_kb"][name]["median"]))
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
