# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""hang_test.py BUILD: run.py reports a program that hangs on one CPU, and ends with status 1.

run.py benchmarks BUILD with Pictavo replaced by a stand-in that, as Pictavo did before its
thread pool was sized on main, never shows its window when it has fewer CPUs than the bench:
so only its one-CPU starts hang. The run must give that start no second try, say so in the
one-CPU row of the table and in the JSON, still measure everything else, and end the hung
program and leave no temporary files, as any run that fails must."""

import json
import os
import subprocess
import sys
import tempfile

RUN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "run.py")
SKIP = 77  # ctest's SKIP_RETURN_CODE for this test
STAND_IN = """#!%s
import os, sys, time
if len(os.sched_getaffinity(0)) < %d:
    with open(%r, "w") as f:
        f.write(str(os.getpid()))
    time.sleep(3600)
real = %r
os.execv(real, [real] + sys.argv[1:])
"""


def main():
    build = os.path.abspath(sys.argv[1])
    cpus = os.sched_getaffinity(0)
    if len(cpus) < 2:
        print("SKIP: one CPU is all there is, so the bench's own starts would hang too")
        return SKIP
    with tempfile.TemporaryDirectory(prefix="bench-hang-") as scratch:
        tree = os.path.join(scratch, "build")
        # The build's programs at the same places in the tree, Pictavo's file the stand-in.
        with open(os.path.join(build, "programs.json"), encoding="utf-8") as f:
            programs = json.load(f)
        for program in programs:
            program["built"], program["file"] = program["file"], os.path.join(tree, os.path.relpath(program["file"], build))
        pictavo = next(p for p in programs if p["target"] == "pictavo")
        for path in ["bench/firstpaint", "bench/bench_reference", "bench/bench_pictavo_eager",
                     "bench/bench_inprocess", "bench/bench_startup_phases",
                     *(os.path.relpath(p["built"], build) for p in programs if p is not pictavo)]:
            os.makedirs(os.path.dirname(os.path.join(tree, path)), exist_ok=True)
            os.symlink(os.path.join(build, path), os.path.join(tree, path))
        os.makedirs(os.path.dirname(pictavo["file"]), exist_ok=True)
        hung_pid = os.path.join(scratch, "hung.pid")
        with open(pictavo["file"], "w") as f:
            f.write(STAND_IN % (sys.executable, len(cpus), hung_pid, pictavo["built"]))
        os.chmod(pictavo["file"], 0o755)
        with open(os.path.join(tree, "programs.json"), "w", encoding="utf-8") as f:
            json.dump([{k: p[k] for k in ("target", "name", "file")} for p in programs], f)
        pictavo = pictavo["file"]

        out = os.path.join(scratch, "results.json")
        temp = os.path.join(scratch, "temp")
        os.mkdir(temp)
        run = subprocess.run([sys.executable, RUN, "--bin", tree, "--out", out, "--rounds", "1", "--max-rounds", "1",
                              "--one-cpu-rounds", "1", "--memory-rounds", "1", "--phase-rounds", "1",
                              "--deadline", "15"], env=dict(os.environ, TMPDIR=temp), capture_output=True, text=True)
        failures = []
        if os.listdir(temp):
            failures.append("left in the temporary directory: %s" % ", ".join(sorted(os.listdir(temp))))
        if not os.path.exists(hung_pid):
            failures.append("the stand-in never hung")
        else:
            with open(hung_pid) as f:
                pid = int(f.read())
            try:
                with open("/proc/%d/cmdline" % pid, "rb") as f:
                    if pictavo.encode() in f.read():
                        failures.append("the hung stand-in (pid %d) still runs" % pid)
            except FileNotFoundError:
                pass
        if run.returncode != 1:
            failures.append("run.py ended with status %d, not 1" % run.returncode)
        if os.path.exists(out):
            with open(out) as f:
                results = json.load(f)
            one_cpu = results["one_cpu"]
            if one_cpu["hung_in_round"] != {"pictavo": 1}:
                failures.append("hung on one CPU: %r" % one_cpu["hung_in_round"])
            # Other starts may fail now and then on a busy machine and be retried (the display
            # not opening under ctest -j); the hung one never is.
            retried_hang = [line for line in run.stderr.splitlines()
                            if line.startswith("bench: a start failed") and "--cpu" in line and " pictavo)" in line]
            if results["hung_starts"] != 1 or retried_hang:
                failures.append("%d hung starts, and the hung one retried: %s" % (results["hung_starts"], retried_hang))
            # Everything but the stand-in is measured on the one CPU.
            others = sorted(["reference", "pictavo_eager_decode", *(p["target"] for p in programs if p["file"] != pictavo)])
            if one_cpu["cpu"] != min(cpus) or sorted(one_cpu["first_paint_ms"]) != others:
                failures.append("on CPU %d, measured %s" % (one_cpu["cpu"], sorted(one_cpu["first_paint_ms"])))
            if results["hung_in_round"] or "pictavo" not in results["first_paint_ms"]:
                failures.append("on all CPUs, hung %r and measured %s" % (
                    results["hung_in_round"], sorted(results["first_paint_ms"])))
        else:
            failures.append("no JSON written")
        if not any(line.startswith("| pictavo | HUNG") for line in run.stdout.splitlines()):
            failures.append("no row in the table says Pictavo hung")
    if failures:
        print("FAIL: " + "; ".join(failures))
        print(run.stdout + run.stderr)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
