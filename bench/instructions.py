# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""instructions.py --bin BUILD [PROGRAM...]: instructions from exec to the first frame on the
X server, counted by callgrind (valgrind) under a private Xvfb, for the main thread; and
what all other threads run in their whole lives. Instruction counts barely move from run to run, so they show
what a change saves where timings are too noisy to; they are figures, never a test."""

import argparse
import glob
import os
import re
import subprocess
import sys
import tempfile

from support import programs, screen


def count(phases, name, env, scratch, tag=""):
    out = os.path.join(scratch, name + tag)
    subprocess.run(["valgrind", "--tool=callgrind", "--separate-threads=yes", "--child-silent-after-fork=yes",
                    "--dump-before=benchFirstFrameOnServer", "--callgrind-out-file=" + out + ".%p",
                    phases, name], env=env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    def summary(path):
        with open(path) as f:
            return int(re.search(r"^summary: (\d+)", f.read(), re.M).group(1))

    # Part 1 is the main thread up to the first frame; the other threads' files are written at
    # the end, so they count each thread's whole life (a decode, say).
    first = glob.glob(out + ".*.1-01")
    if len(first) != 1:
        raise RuntimeError("no count for %s: did it reach its first frame?" % name)
    pid = first[0][len(out) + 1:].split(".")[0]
    others = [p for p in glob.glob("%s.%s-*" % (out, pid)) if not p.endswith("-01")]
    return summary(first[0]), sum(summary(p) for p in others)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, help="the (release) build tree")
    parser.add_argument("programs", nargs="*", help="default: the reference and the programs of the build's programs.json")
    args = parser.parse_args()
    if not args.programs:
        args.programs = ["reference", *programs.targets(args.bin)]
    xvfb, display = screen.start_xvfb(black_root=True)
    with tempfile.TemporaryDirectory(prefix="bench-callgrind-") as scratch:
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime, LC_ALL="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        phases = os.path.join(args.bin, "bench/bench_startup_phases")
        try:
            count(phases, args.programs[0], env, scratch, "-warm-up")  # warms the caches
            rows = {name: count(phases, name, env, scratch) for name in args.programs}
        finally:
            xvfb.terminate()
            xvfb.wait()
    print("| exec to the first frame on the server | main thread, M instructions | other threads, whole life | "
          "main thread − reference |")
    print("| --- | ---: | ---: | ---: |")
    base = rows.get("reference", (None,))[0]
    for name, (main_thread, others) in rows.items():
        extra = "%+.1f" % ((main_thread - base) / 1e6) if base is not None else ""
        print("| %s | %.1f | %.1f | %s |" % (name, main_thread / 1e6, others / 1e6, extra))
    return 0


if __name__ == "__main__":
    sys.exit(main())
