# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs the benchmarks under a private Xvfb and prints a table of medians, with min, max
and the ratio to the bare Qt reference measured in the same run; writes it as JSON too."""

import argparse
import datetime
import json
import os
import platform
import statistics
import subprocess
import sys
import tempfile

PROGRAMS = [  # name, path under the build tree
    ("reference", "bench/bench_reference"),
    ("numerel", "calculator/numerel"),
    ("pictavo", "pictures/pictavo"),
    ("pictavo_eager_decode", "bench/bench_pictavo_eager"),
]


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-br",
                             "-nolisten", "tcp"], pass_fds=[write],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as pipe:
        return xvfb, ":" + pipe.readline().strip()


def summary(values, reference=None):
    median = statistics.median(values)
    row = {"median": median, "min": min(values), "max": max(values), "runs": len(values)}
    if reference:
        row["ratio"] = median / reference
    return row


def machine():
    cpu = ""
    try:
        with open("/proc/cpuinfo") as info:
            cpu = next(line.split(":", 1)[1].strip() for line in info if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return "%s, %d cores, %s" % (cpu or platform.machine(), os.cpu_count(), platform.platform())


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=15)
    parser.add_argument("--bin", required=True, help="the build tree")
    parser.add_argument("--out", required=True, help="where the JSON goes")
    parser.add_argument("--readme", help="a Markdown file whose benchmark section gets the table")
    args = parser.parse_args()

    xvfb, display = start_xvfb()
    runtime = tempfile.mkdtemp(prefix="bench-runtime-")
    env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
    env.pop("QT_QPA_PLATFORM", None)
    firstpaint = os.path.join(args.bin, "bench/firstpaint")
    try:
        def start(path):
            out = subprocess.run([firstpaint, os.path.join(args.bin, path)], env=env, check=True,
                                 capture_output=True, text=True).stdout
            return json.loads(out)

        # Warm the fontconfig cache and the page cache first: cold starts are not measured.
        for _, path in PROGRAMS:
            start(path)
        starts = {name: [] for name, _ in PROGRAMS}
        for _ in range(args.rounds):  # interleaved, so drift hits every program alike
            for name, path in PROGRAMS:
                starts[name].append(start(path))

        phases = {name: {"application_ms": [], "build_ms": [], "show_and_paint_ms": []}
                  for name in ("reference", "numerel", "pictavo")}
        for _ in range(args.rounds):
            for name in phases:
                out = subprocess.run([os.path.join(args.bin, "bench/bench_startup_phases"), name], env=env,
                                     check=True, capture_output=True, text=True).stdout
                for phase, value in json.loads(out).items():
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

    ref = starts["reference"]
    ref_paint = statistics.median(r["first_paint_ms"] for r in ref)
    ref_anon = statistics.median(r["rss_anon_kb"] for r in ref)
    results = {
        "date": datetime.date.today().isoformat(),
        "machine": machine(),
        "rounds": args.rounds,
        "first_paint_ms": {n: summary([r["first_paint_ms"] for r in rs], ref_paint) for n, rs in starts.items()},
        "rss_anon_kb": {n: summary([r["rss_anon_kb"] for r in rs], ref_anon) for n, rs in starts.items()},
        "vmrss_kb": {n: summary([r["vmrss_kb"] for r in rs]) for n, rs in starts.items()},
        "private_dirty_kb": {n: summary([r["private_dirty_kb"] for r in rs]) for n, rs in starts.items()},
        "in_process_ms": inprocess,
        "startup_phases_ms": {n: {p: statistics.median(v) for p, v in ps.items()} for n, ps in phases.items()},
    }
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w") as f:
        json.dump(results, f, indent=2)

    lines = ["Measured %s on %s, %d interleaved rounds, warm caches, private Xvfb." %
             (results["date"], results["machine"], args.rounds), ""]
    lines += ["| start to first painted window | median ms | min | max | × reference |",
              "| --- | ---: | ---: | ---: | ---: |"]
    for name, row in results["first_paint_ms"].items():
        lines.append("| %s | %.1f | %.1f | %.1f | %.2f |" % (name, row["median"], row["min"], row["max"], row["ratio"]))
    lines += ["", "| memory 1 s after showing, median | VmRSS KiB | RssAnon KiB | × reference | Private_Dirty KiB |",
              "| --- | ---: | ---: | ---: | ---: |"]
    for name in starts:
        lines.append("| %s | %d | %d | %.2f | %d |" % (name, results["vmrss_kb"][name]["median"],
                                                       results["rss_anon_kb"][name]["median"],
                                                       results["rss_anon_kb"][name]["ratio"],
                                                       results["private_dirty_kb"][name]["median"]))
    lines += ["", "| start inside the process, median ms | QApplication | build the window | show and first paint |",
              "| --- | ---: | ---: | ---: |"]
    for name, row in results["startup_phases_ms"].items():
        lines.append("| %s | %.1f | %.1f | %.1f |" % (name, row["application_ms"], row["build_ms"], row["show_and_paint_ms"]))
    lines += ["", "| in process | median ms | p99 ms | max ms | samples |", "| --- | ---: | ---: | ---: | ---: |"]
    for name, row in inprocess.items():
        lines.append("| %s | %.3f | %.3f | %.3f | %d |" % (name, row["median_ms"], row["p99_ms"], row["max_ms"], row["samples"]))
    table = "\n".join(lines)
    print(table)
    if args.readme:
        begin, end = "<!-- bench: begin -->", "<!-- bench: end -->"
        with open(args.readme) as f:
            text = f.read()
        if begin in text and end in text:
            text = text[:text.index(begin) + len(begin)] + "\n" + table + "\n" + text[text.index(end):]
            with open(args.readme, "w") as f:
                f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
