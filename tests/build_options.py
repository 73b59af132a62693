# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""build_options.py SOURCE_DIR

How the project configures outside the developers' presets, each in a scratch folder:
  - `cmake --preset windows`, as the presets invite, picks the generator ./dev builds with,
    so ./dev afterwards does not stop at "Does not match the generator used previously";
  - a package build (BUILD_TESTING=OFF, BENCHMARKS=OFF) asks for neither QtTest nor X11."""

import os
import shutil
import subprocess
import sys
import tempfile


def cache(folder):
    with open(os.path.join(folder, "CMakeCache.txt")) as f:
        return dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line and not line.startswith(("//", "#")))


def configure(source, *args):
    result = subprocess.run(["cmake", "-S", source, *args], capture_output=True, text=True)
    if result.returncode != 0:
        print(result.stdout, result.stderr)
    return result.returncode == 0


def main():
    source = sys.argv[1]
    scratch = tempfile.mkdtemp(prefix="build-options-")
    failures = []
    try:
        windows = os.path.join(scratch, "windows")
        # The first as a user types it, the second as ./dev runs it afterwards.
        if not (configure(source, "--preset", "windows", "-B", windows) and
                configure(source, "--preset", "windows", "-B", windows)):
            failures.append("cmake --preset windows twice does not configure")
        elif cache(windows).get("CMAKE_GENERATOR:INTERNAL") != "Ninja":
            failures.append("the windows preset does not carry the Ninja generator")

        package = os.path.join(scratch, "package")
        if not configure(source, "-B", package, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                         "-DBUILD_TESTING=OFF", "-DBENCHMARKS=OFF"):
            failures.append("the package build does not configure")
        else:
            found = cache(package)
            for key in found:
                if key.startswith(("Qt6Test_DIR", "X11_X11_INCLUDE_PATH")):
                    failures.append("the package build asks for " + key.split(":")[0])
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    for failure in failures:
        print("FAIL", failure)
    print("PASS" if not failures else "")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
