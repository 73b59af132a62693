# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""test_package.py BUILD_DIR: installs the build into a scratch prefix and validates the
desktop entries and AppStream files; makes the Debian package, checks it with lintian and
dpkg-deb, unpacks it into a scratch root and starts each program of the build's programs.json
from there, ending it as its case table says it ends."""

import glob
import os
import subprocess
import sys
import tempfile

from support import programs
from support.desktop import Desktop, Failure, Reader, check
from support.screen import cases

build = sys.argv[1]

PROGRAMS = programs.read(build)
IDS = [p["desktop_id"] for p in PROGRAMS]


def run(*command, **kw):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kw).stdout


def installed_files(scratch):
    run("cmake", "--install", build, "--prefix", scratch)
    run("desktop-file-validate", *["%s/share/applications/%s.desktop" % (scratch, i) for i in IDS])
    run("appstreamcli", "validate", "--no-net", *["%s/share/metainfo/%s.metainfo.xml" % (scratch, i) for i in IDS])


def package():
    for old in glob.glob(os.path.join(build, "packages", "*.deb")):
        os.remove(old)
    run("cmake", "--build", build, "--target", "deb_package")
    debs = glob.glob(os.path.join(build, "packages", "*.deb"))
    check(len(debs) == 1, "cpack made %s" % debs)
    deb = debs[0]

    lintian = subprocess.run(["lintian", deb], capture_output=True, text=True)
    complaints = [line for line in lintian.stdout.splitlines() if line.startswith(("E:", "W:"))]
    check(not complaints, "lintian: %s" % complaints)

    contents = run("dpkg-deb", "--contents", deb)
    paths = ["./usr/share/doc/numerel-pictavo/copyright"]
    for p in PROGRAMS:
        paths += ["./usr/bin/" + p["target"], "./usr/share/man/man1/%s.1.gz" % p["target"],
                  "./usr/share/applications/%s.desktop" % p["desktop_id"],
                  "./usr/share/metainfo/%s.metainfo.xml" % p["desktop_id"],
                  "./usr/share/icons/hicolor/16x16/apps/%s.png" % p["desktop_id"],
                  "./usr/share/icons/hicolor/32x32/apps/%s.png" % p["desktop_id"]]
    for path in paths:
        check(path in contents, "the package lacks " + path)
    check(run("dpkg-deb", "-f", deb, "Version").strip() == "1.00", "version is not 1.00")
    depends = run("dpkg-deb", "-f", deb, "Depends")
    names = {d.split()[0] for d in depends.replace("|", ",").split(",")}
    for dependency in ["libqt6widgets6", "libqt6gui6", "qt6-wayland", "fonts-liberation2", "fonts-dejavu-core"]:
        check(dependency in names, "Depends lacks %s: %s" % (dependency, depends))
    # Only VNC and touch plugins: nothing these programs load.
    check("qt6-qpa-plugins" not in names, "Depends on qt6-qpa-plugins: %s" % depends)
    recommends = run("dpkg-deb", "-f", deb, "Recommends")
    check("qt6-translations-l10n" in recommends, "Recommends lacks Qt's translations: %s" % recommends)
    return deb


def start_unpacked(root, shots):
    desktop = Desktop(shots)
    try:
        for p in PROGRAMS:
            table = cases(p["target"])
            desktop.start(os.path.join(root, "usr/bin", p["target"]))
            if table["escape_ends"]:
                desktop.key("Escape")
                how = "Esc"
            else:
                desktop.click_on(Reader(table["title"]).spoken(table["exit"]))
                how = table["exit"]
            check(desktop.ended() == 0, "the unpacked %s did not end with 0 on %s" % (p["target"], how))
    finally:
        desktop.close()


def main():
    try:
        with tempfile.TemporaryDirectory() as scratch:
            installed_files(os.path.join(scratch, "prefix"))
            deb = package()
            root = os.path.join(scratch, "root")
            run("dpkg", "-x", deb, root)
            start_unpacked(root, os.path.join(scratch, "shots"))
    except (Failure, subprocess.CalledProcessError) as failure:
        print("FAIL:", failure, getattr(failure, "stderr", "") or "")
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
