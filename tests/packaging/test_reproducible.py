# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""test_reproducible.py SOURCE_DIR WORK_DIR: builds the Debian package, the programs, the Windows
programs and their zip, and the zip of the browser pages twice, from two copies of the sources in different
folders, with different file times, umasks, time zones and locales, and compares the results
bit for bit.

Each copy is a git checkout of its own (so the build takes its time from the last commit, as
it does anywhere) with the working tree's files on top, at other times on each side. WORK_DIR
keeps the configured trees between runs; each run cleans them and builds everything again."""

import filecmp
import os
import shutil
import subprocess
import sys
import time
from concurrent.futures import ThreadPoolExecutor

from support import programs

source, work = sys.argv[1], sys.argv[2]
NOT_FOR_PACKAGES = ["-DBUILD_TESTING=OFF", "-DBENCHMARKS=OFF"]
PACKAGES = ["build/release/packages/numerel-pictavo_1.00_amd64.deb",
            "build/windows/packages/numerel-pictavo-1.00-win32.zip",
            "build/web/packages/numerel-pictavo-1.00-web.zip"]
# Beside the packages, each program as the release and the Windows build list it.
PROGRAM_BUILDS = ["build/release", "build/windows"]
# Two builds as unlike as one machine allows.
SIDES = {
    "a": {"folder": "a/src", "umask": 0o022, "age": 0, "env": {"TZ": "UTC", "LC_ALL": "C.UTF-8"}},
    "b": {"folder": "b/somewhere/else/numerel-pictavo", "umask": 0o002, "age": 3 * 86400 + 517,
          "env": {"TZ": "Asia/Vladivostok", "LC_ALL": "C"}},
}


def run(command, cwd, **kw):
    result = subprocess.run(command, cwd=cwd, capture_output=True, text=True, **kw)
    if result.returncode != 0:
        raise RuntimeError("%s failed in %s:\n%s%s" % (" ".join(command), cwd, result.stdout[-3000:],
                                                       result.stderr[-3000:]))
    return result.stdout


def lay_out(side):
    """The side's copy: a git checkout of the current commit, then the working tree's files."""
    tree = os.path.join(work, SIDES[side]["folder"])
    if not os.path.isdir(os.path.join(tree, ".git")):
        shutil.rmtree(tree, ignore_errors=True)
        os.makedirs(os.path.dirname(tree), exist_ok=True)
        run(["git", "clone", "-q", "--shared", "--no-checkout", source, tree], work)
    head = run(["git", "rev-parse", "HEAD"], source).strip()
    run(["git", "fetch", "-q", source, head], tree)
    run(["git", "checkout", "-q", "--force", "--detach", head], tree)
    files = run(["git", "ls-files", "-z", "--cached", "--others", "--exclude-standard"], source).split("\0")
    stamp = time.time() - SIDES[side]["age"]
    for name in filter(None, files):
        origin = os.path.join(source, name)
        if not os.path.isfile(origin):
            continue  # deleted in the working tree
        copy = os.path.join(tree, name)
        os.makedirs(os.path.dirname(copy), exist_ok=True)
        shutil.copyfile(origin, copy)
        shutil.copymode(origin, copy)
        os.utime(copy, (stamp, stamp))
    return tree


def build(side):
    tree = lay_out(side)
    env = dict(os.environ, **SIDES[side]["env"])
    env.pop("SOURCE_DATE_EPOCH", None)  # each build finds it itself
    umask = SIDES[side]["umask"]
    for preset, target in (("release", "deb_package"), ("windows", "win32_package"),
                           ("web", "web_package")):
        if not os.path.isfile(os.path.join(tree, "build", preset, "CMakeCache.txt")):
            run(["cmake", "--preset", preset, *NOT_FOR_PACKAGES], tree, env=env, preexec_fn=lambda: os.umask(umask))
        # Everything built again (the sources' times alone need not say so); the package after
        # everything it holds.
        for step in ("clean", "all", target):
            run(["cmake", "--build", "--preset", preset, "--target", step], tree, env=env,
                preexec_fn=lambda: os.umask(umask))
    return tree


def first_difference(one, other):
    with open(one, "rb") as f, open(other, "rb") as g:
        a, b = f.read(), g.read()
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return "%d and %d bytes, first difference at byte %d" % (len(a), len(b), at)


def artefacts(tree):
    built = [os.path.relpath(p["file"], tree) for folder in PROGRAM_BUILDS
             for p in programs.read(os.path.join(tree, folder))]
    return PACKAGES[:1] + built + PACKAGES[1:]


def main():
    os.makedirs(work, exist_ok=True)
    with ThreadPoolExecutor(2) as pool:
        trees = dict(zip(SIDES, pool.map(build, SIDES)))
    differ = []
    for artefact in artefacts(trees["a"]):
        one, other = (os.path.join(trees[s], artefact) for s in SIDES)
        if not filecmp.cmp(one, other, shallow=False):
            differ.append("%s: %s" % (artefact, first_difference(one, other)))
        else:
            print("same:", artefact, os.path.getsize(one), "bytes")
    if differ:
        print("FAIL: the two builds differ:\n  " + "\n  ".join(differ))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except RuntimeError as error:
        print("FAIL:", error)
        sys.exit(1)
