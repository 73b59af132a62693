# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""cleanroot.py SOURCE_DIR [--rebuild] [--skip-test] [--readme README.md] [--keep]

What README.md promises, done as a newcomer does it: on a minimal Debian 12 root (debootstrap's
minbase with git and sudo, nothing else), from a clean clone of SOURCE_DIR's last commit, in an
environment as bare as a new login's (no CI, no PYTHONDONTWRITEBYTECODE, no locale):

  as root     ./dev run PROGRAM for each program the sources declare, up to the window on a
              private X server; ./dev run web, up to every page answering; ./dev package and its
              three artefacts; ./dev test, to CTest's summary with every test passed, and the
              clean clone still clean after it; ./dev run PROGRAM with no display, one line and
              nothing installed
  as a user   the apt-get line for root, and nothing installed: without sudo, with sudo but no
              terminal to ask for a password on, and with sudo refusing the right password

and for each command what apt-get says it installs on a clean root (packages, download, disk),
the time the run took and what it added. The minimal root is made once and kept in CACHE
(CLEANROOT_CACHE, default /var/cache/numerel-pictavo/cleanroot), made again when it is more than
a week old or on --rebuild; each run works in fresh copies of it under /var/tmp, in a mount and
PID namespace of its own, so that nothing it starts or mounts outlives it. Downloaded packages
are kept between runs (apt's archive folder of the cache); every run installs them anew.
Needs root, debootstrap, Xvfb and xdotool (./dev cleanroot installs them)."""

import argparse
import fcntl
import glob
import json
import os
import pty
import re
import select
import shlex
import shutil
import socket
import subprocess
import sys
import tempfile
import termios
import time
import urllib.request

from support import programs, screen

CACHE = os.environ.get("CLEANROOT_CACHE", "/var/cache/numerel-pictavo/cleanroot")
MAX_AGE = 7 * 86400
SUITE = "bookworm"
CLONE = "numerel-pictavo"
USER, UID, PASSWORD = "newcomer", 1000, "newcomer-password"
LOGIN_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
# The longest any one command may take on a clean root; the whole run fits CI's time.
DEADLINES = {"run": 1800, "test": 3600}


class Failure(Exception):
    pass


def log(*words):
    print("cleanroot:", *words, flush=True)


def sh(*command, **kw):
    return subprocess.run(command, check=True, text=True, capture_output=True, **kw).stdout


# --- the minimal root, kept between runs -------------------------------------------------

def host_apt_sources():
    """The host's Debian sources for the suite (deb822 files and one-line lists), and the
    mirror they name: the clean root reaches the packages the way this machine does."""
    found, mirror = [], None
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*.sources")):
        with open(path) as f:
            text = f.read()
        if re.search(r"^Suites:.*\b%s\b" % SUITE, text, re.M) and "Enabled: no" not in text:
            found.append(path)
            mirror = mirror or re.search(r"^URIs:\s*(\S+)", text, re.M).group(1)
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            with open(path) as f:
                lines = [line for line in f if re.match(r"deb\s+(\[[^]]*\]\s+)?\S+\s+%s\b" % SUITE, line)]
        except OSError:
            continue
        if lines:
            found.append(path)
            mirror = mirror or lines[0].split("]")[-1].split()[1 if "[" not in lines[0] else 0]
    if not mirror:
        raise Failure("no Debian %s source in /etc/apt to make the root from" % SUITE)
    return found, mirror


def host_apt_settings():
    """The host's settings for reaching its archive (validity of a snapshot's dates, proxies):
    the apt.conf.d files that say how to acquire, and only those."""
    return [p for p in sorted(glob.glob("/etc/apt/apt.conf.d/*"))
            if os.path.isfile(p) and re.search(r"^\s*Acquire::(?!IndexTargets)", open(p).read(), re.M)]


def base_root(rebuild):
    base, made = os.path.join(CACHE, "base"), os.path.join(CACHE, "base.made")
    if not rebuild and os.path.isfile(made) and time.time() - os.path.getmtime(made) < MAX_AGE:
        log("minimal root from", base, "made", time.strftime("%Y-%m-%d %H:%M", time.localtime(os.path.getmtime(made))))
        return base
    sources, mirror = host_apt_sources()
    fresh = base + ".new"
    shutil.rmtree(fresh, ignore_errors=True)
    log("making the minimal root (debootstrap --variant=minbase %s, with git and sudo)" % SUITE)
    started = time.monotonic()
    result = subprocess.run(["debootstrap", "--variant=minbase", "--include=git,sudo", SUITE, fresh, mirror],
                            text=True, capture_output=True)
    if result.returncode != 0:
        raise Failure("debootstrap failed:\n" + (result.stdout + result.stderr)[-3000:])
    # The host's sources and acquire settings in place of debootstrap's one line.
    os.remove(os.path.join(fresh, "etc/apt/sources.list"))
    for path in sources + host_apt_settings():
        shutil.copy(path, os.path.join(fresh, path.lstrip("/")))
    shutil.rmtree(os.path.join(fresh, "var/cache/apt/archives"), ignore_errors=True)
    os.makedirs(os.path.join(fresh, "var/cache/apt/archives/partial"))
    shutil.rmtree(base, ignore_errors=True)
    os.rename(fresh, base)
    with open(made, "w") as f:
        f.write(time.strftime("%Y-%m-%d %H:%M:%S\n"))
    log("made in %.0f s" % (time.monotonic() - started))
    return base


# --- fresh copies and what runs in them --------------------------------------------------

class Root:
    """A fresh copy of the minimal root, with a clean clone of the source for root and for the
    newcomer. Commands run in it through `unshare` and `chroot`, in a new login's environment."""

    def __init__(self, base, work, name, source):
        self.path = os.path.join(work, name)
        log("fresh root", self.path)
        subprocess.run(["cp", "-a", "--reflink=auto", base, self.path], check=True)
        for name in ("etc/resolv.conf", "etc/hosts"):
            shutil.copy("/" + name, os.path.join(self.path, name))
        # A root without an init: packages' maintainer scripts are told not to start services.
        policy = os.path.join(self.path, "usr/sbin/policy-rc.d")
        with open(policy, "w") as f:
            f.write("#!/bin/sh\nexit 101\n")
        os.chmod(policy, 0o755)
        self.archives = os.path.join(CACHE, "archives")
        os.makedirs(os.path.join(self.archives, "partial"), exist_ok=True)
        for home, owner in (("root", None), ("home/" + USER, UID)):
            clone = os.path.join(self.path, home, CLONE)
            if owner is not None:
                self.run_as_root("id %s >/dev/null 2>&1 || useradd --create-home --uid %d --shell /bin/bash %s"
                                 " && echo %s:%s | chpasswd" % (USER, UID, USER, USER, PASSWORD))
            subprocess.run(["git", "clone", "-q", "--no-local", source, clone], check=True)
            if owner is not None:
                subprocess.run(["chown", "-R", "%d:%d" % (owner, owner), clone], check=True)

    def command(self, script, user=False, env=None):
        """The host command that runs `script` with bash -l in the root, as root or the
        newcomer, with /proc, /dev, a /tmp and the host's X sockets of its own namespace."""
        r = shlex.quote(self.path)
        home = "/home/" + USER if user else "/root"
        login = ["HOME=" + home, "USER=" + (USER if user else "root"), "LOGNAME=" + (USER if user else "root"),
                 "SHELL=/bin/bash", "TERM=dumb", "PATH=" + LOGIN_PATH]
        login += ["%s=%s" % kv for kv in (env or {}).items()]
        inner = " ".join([
            "set -e;",
            "mount --rbind /dev %s/dev; mount --make-rslave %s/dev;" % (r, r),
            "mount -t tmpfs -o mode=1777 shm %s/dev/shm;" % r,
            "mount --rbind /sys %s/sys; mount --make-rslave %s/sys;" % (r, r),
            "mount -t tmpfs -o mode=1777 tmp %s/tmp;" % r,
            "mount -t tmpfs -o mode=755 run %s/run; mkdir -p %s/run/lock;" % (r, r),
            "mount --bind %s %s/var/cache/apt/archives;" % (shlex.quote(self.archives), r),
            "if [ -d /tmp/.X11-unix ]; then mkdir %s/tmp/.X11-unix; mount --bind /tmp/.X11-unix %s/tmp/.X11-unix; fi;"
            % (r, r),
            "exec chroot %s %s /usr/bin/env -i %s /bin/bash -l -c %s" % (
                "--userspec=%d:%d" % (UID, UID) if user else "", r, " ".join(map(shlex.quote, login)),
                shlex.quote("cd ~ && " + script)),
        ])
        return ["unshare", "--mount", "--propagation", "private", "--pid", "--fork", "--kill-child",
                "--mount-proc=%s/proc" % self.path, "sh", "-c", inner]

    def run_as_root(self, script):
        result = subprocess.run(self.command(script), text=True, capture_output=True)
        if result.returncode != 0:
            raise Failure("in the root, %r failed:\n%s" % (script, (result.stdout + result.stderr)[-2000:]))
        return result.stdout

    def installed(self):
        listed = self.run_as_root("dpkg-query -W -f '${db:Status-Abbrev} ${binary:Package}\\n'").split("\n")
        return {line.split()[1] for line in listed if line.startswith("ii")}

    def size(self):
        return int(sh("du", "-sx", "--block-size=1", self.path).split()[0])


# --- the steps ---------------------------------------------------------------------------

class Run:
    def __init__(self, logs):
        self.root, self.logs, self.rows = None, logs, []

    def step(self, name, script, ready=None, env=None, deadline=DEADLINES["run"], expect=0, user=False):
        """Runs `script` in the current root; with `ready`, until ready() is true, then ends it
        (and all it started). Returns the log's text; records time, packages, download and disk."""
        before_packages, before_size = self.root.installed(), self.root.size()
        path = os.path.join(self.logs, re.sub(r"\W+", "-", name).strip("-") + ".log")
        log("%s: %s (log: %s)" % (name, script, path))
        started = time.monotonic()
        with open(path, "w") as out:
            process = subprocess.Popen(self.root.command(script, user=user, env=env), stdout=out,
                                       stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        try:
            status = None
            while True:
                status = process.poll()
                if status is not None:
                    break
                if ready and ready():
                    break
                if time.monotonic() - started > deadline:
                    raise Failure("%s: nothing after %d s; the log's end:\n%s" % (name, deadline, tail(path)))
                time.sleep(0.5)
        finally:
            if process.poll() is None:
                # unshare holds SIGTERM while it waits: killed, it takes its child, the
                # namespace's first process, with it, and the kernel everything in the namespace.
                process.kill()
                process.wait(30)
        took = time.monotonic() - started
        if ready and status is not None:
            raise Failure("%s ended (status %d) before it was ready; the log's end:\n%s" % (name, status, tail(path)))
        if not ready and status != expect:
            raise Failure("%s: exit status %d, not %d; the log's end:\n%s" % (name, status, expect, tail(path)))
        with open(path, errors="replace") as f:
            text = f.read()
        added = len(self.root.installed() - before_packages)
        download = sum(megabytes(m) for m in re.findall(r"Need to get (?:[\d.,]+ \S+/)?([\d.,]+ [kMG]?B)", text))
        self.rows.append({"command": name, "seconds": round(took, 1), "packages": added,
                          "download_mb": round(download), "disk_mb": round((self.root.size() - before_size) / 1e6)})
        log("%s: done in %.0f s, %d packages added" % (name, took, added))
        return text


def megabytes(text):
    number, unit = text.split()
    return float(number.replace(",", "")) * {"B": 1e-6, "kB": 1e-3, "MB": 1, "GB": 1e3}[unit]


def tail(path, lines=40):
    """The log's last lines, and the package of a file the build missed, as this machine knows it."""
    with open(path, errors="replace") as f:
        text = f.readlines()
    said = "".join(text[-lines:])
    for missing in re.findall(r"ninja: error: '(/[^']+)', needed by .*, missing", said):
        owner = subprocess.run(["dpkg-query", "--search", missing], text=True, capture_output=True).stdout
        if owner:
            said += "\n%s is in the package %s: add it to a group of ./dev that this command needs\n" % (
                missing, owner.split(":")[0])
    return said


def window_on(display):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Form1$"],
                           env=dict(os.environ, DISPLAY=display), text=True, capture_output=True).stdout.split()
    return bool(found)


def answers(port, page):
    try:
        with urllib.request.urlopen("http://127.0.0.1:%d/%s" % (port, page), timeout=2) as response:
            return response.status == 200 and b"<" in response.read(4096)
    except OSError:
        return False


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def as_root(run, fresh, with_test, targets):
    """The README's commands as root, each in a fresh root of its own as a newcomer who runs only
    that one would (what one command needs must not come from another's packages)."""
    clone = "cd %s && " % CLONE
    run.root = fresh("run")
    for program in targets:  # each after the first as the same newcomer's next
        xserver = None
        try:
            xserver, where = screen.start_xvfb()
            run.step("./dev run " + program, clone + "./dev run " + program, env={"DISPLAY": where},
                     ready=lambda: window_on(where))
        finally:
            screen.stop(xserver)
    run.root = fresh("web")
    port = free_port()
    run.step("./dev run web", clone + "./dev run web %d" % port,
             ready=lambda: all(answers(port, target + ".html") for target in targets))
    run.root = fresh("package")
    run.step("./dev package", clone + "./dev package")
    for artefact in ("build/release/packages/numerel-pictavo_1.00_amd64.deb",
                     "build/windows/packages/numerel-pictavo-1.00-win32.zip",
                     "build/web/packages/numerel-pictavo-1.00-web.zip"):
        if not os.path.isfile(os.path.join(run.root.path, "root", CLONE, artefact)):
            raise Failure("./dev package made no " + artefact)
    if not with_test:
        return
    run.root = fresh("test")
    text = run.step("./dev test", clone + "./dev test", deadline=DEADLINES["test"])
    summaries = re.findall(r"^\d+% tests passed, (\d+) tests failed out of (\d+)", text, re.M)
    if not summaries or summaries[-1][0] != "0":
        raise Failure("./dev test did not end with every test passed: %s" % (summaries[-1:] or "no CTest summary"))
    log("./dev test: %s tests, all passed, in its last CTest run" % summaries[-1][1])
    status = run.root.run_as_root("cd %s && git status --porcelain --ignored --untracked-files=all" % CLONE)
    # The build trees are the tests' to write in (git lists the clones made there one by one).
    left = "\n".join(line for line in status.splitlines() if line[3:].split("/")[0] != "build")
    if left.strip():
        raise Failure("the clean clone is not clean after ./dev test:\n" + left)


def refusals(root, logs, targets):
    """Without a way to root, ./dev says what root should run, and installs nothing; without a
    display, ./dev run says so on one line before it installs anything."""
    before = root.installed()
    line = "apt-get update && apt-get install --no-install-recommends"
    web = "cd %s && ./dev run web" % CLONE
    cases = [("no display, as root", False, False,
              "unset DISPLAY WAYLAND_DISPLAY; cd %s && ./dev run %s" % (CLONE, targets[0]),
              "needs a desktop session (X11 or Wayland)"),
             ("sudo, no terminal to ask a password on", True, False, web, "no terminal to ask for it on"),
             ("sudo refusing the right password", True, PASSWORD, web, "sudo refused"),
             ("sudo, three wrong passwords", True, "not-the-password", web, "sudo refused"),
             ("no sudo", True, False, "", "not root, and no sudo")]
    for name, user, terminal, script, reason in cases:
        if name == "sudo, three wrong passwords":
            root.run_as_root("adduser --quiet %s sudo" % USER)  # may use sudo, with its password
        if name == "no sudo":
            # As on a system installed without it (this root has no init for its removal to stop).
            root.run_as_root("rm /usr/bin/sudo")
            script = web
        said, status = say(root, script, user, terminal)
        with open(os.path.join(logs, "refused-" + re.sub(r"\W+", "-", name) + ".log"), "w") as f:
            f.write(said)
        lines = [s for s in said.splitlines() if s.strip()]
        if status != 1 or reason not in said or "dev: installing" in said or (user and line not in said):
            raise Failure("%s: ./dev ended with status %s and said\n%s" % (name, status, said))
        if not user and len(lines) != 1:
            raise Failure("%s: more than one line:\n%s" % (name, said))
        log("%s: status 1, says %r" % (name, lines[0] if not user else lines[-4:]))
    if root.installed() != before:
        raise Failure("a refused ./dev installed %s" % sorted(root.installed() - before))


def say(root, script, user, terminal):
    """What `script` prints and its status; with `terminal`, on a terminal of its own that
    answers each of sudo's password prompts with that."""
    command = root.command(script, user=user)
    if not terminal:
        result = subprocess.run(command, text=True, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, timeout=120)
        return result.stdout, result.returncode
    controller, terminal_fd = pty.openpty()

    def own_terminal():
        os.setsid()
        fcntl.ioctl(0, termios.TIOCSCTTY, 0)

    process = subprocess.Popen(command, stdin=terminal_fd, stdout=terminal_fd, stderr=terminal_fd,
                               preexec_fn=own_terminal)
    os.close(terminal_fd)
    said, answered, end = b"", 0, time.monotonic() + 120
    try:
        while time.monotonic() < end:
            ready, _, _ = select.select([controller], [], [], 1)
            if ready:
                chunk = read_all_available(controller)
                if chunk is None:
                    break
                said += chunk
                if said.count(b"[sudo] password") > answered:
                    answered += 1
                    os.write(controller, terminal.encode() + b"\n")
            elif process.poll() is not None:
                break
    finally:
        if process.poll() is None:
            process.kill()
        process.wait()
        os.close(controller)
    return said.decode(errors="replace").replace("\r", ""), process.returncode


def read_all_available(fd):
    try:
        return os.read(fd, 65536) or None
    except OSError:  # the terminal's other end closed
        return None


def from_clean(base, work, source):
    """What apt-get says each command installs on a clean root: packages, download, disk."""
    root = Root(base, work, "apt", source)
    root.run_as_root("dpkg --add-architecture i386 && apt-get update -q >/dev/null")
    figures = {}
    for command in ("run", "run-web", "windows", "package", "bench", "fuzz", "test"):
        said = root.run_as_root("apt-get install --assume-no --no-install-recommends $(%s/dev packages %s) 2>&1 || true"
                                % (CLONE, command))
        packages = re.search(r"(\d+) newly installed", said)
        download = re.search(r"Need to get (?:[\d.,]+ \S+/)?([\d.,]+ [kMG]?B)", said)
        disk = re.search(r"After this operation, ([\d.,]+ [kMG]?B) of additional", said)
        if not (packages and download and disk):
            raise Failure("apt-get said nothing of %s's packages:\n%s" % (command, said[-2000:]))
        figures[command] = {"packages": int(packages.group(1)), "download_mb": round(megabytes(download.group(1))),
                            "disk_mb": round(megabytes(disk.group(1)))}
    shutil.rmtree(root.path, ignore_errors=True)
    return figures


def table(clean, rows, made, targets):
    lines = ["Measured %s on a minimal Debian 12 root (debootstrap minbase with git and sudo) by "
             "`tests/cleanroot/cleanroot.py`, which CI runs on every change. Packages, download and disk are what "
             "apt-get says the command installs there; then each command was run as root in a fresh root of its "
             "own (%s), from a clean clone: the time it took, to the window, to the pages "
             "answering or to its end, and what it added (downloaded packages came from the run's cache)."
             % (made, " after ".join(screen.cases(target)["title"] for target in reversed(targets))), "",
             "| command | packages | download | on disk | run: time | packages added | disk added |",
             "| --- | ---: | ---: | ---: | ---: | ---: | ---: |"]
    names = {"./dev run web": "run-web", "./dev package": "package", "./dev test": "test",
             **{"./dev run " + target: "run" for target in targets}}
    for row in rows:
        c = clean[names[row["command"]]]
        lines.append("| `%s` | %d | %d MB | %d MB | %d s | %d | %d MB |" % (
            row["command"], c["packages"], c["download_mb"], c["disk_mb"], row["seconds"], row["packages"],
            row["disk_mb"]))
    for command in ("windows", "bench", "fuzz"):
        c = clean[command]
        lines.append("| `./dev %s` | %d | %d MB | %d MB | | | |" % (command, c["packages"], c["download_mb"],
                                                                   c["disk_mb"]))
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("--rebuild", action="store_true", help="make the minimal root again")
    parser.add_argument("--skip-test", action="store_true", help="all but ./dev test, for a quicker look")
    parser.add_argument("--readme", help="write the sizes table into this README")
    parser.add_argument("--keep", action="store_true", help="keep the roots under /var/tmp")
    args = parser.parse_args()
    if os.geteuid() != 0:
        raise Failure("needs root: it makes a Debian root with debootstrap and mounts in it")
    source = os.path.abspath(args.source)
    if sh("git", "-C", source, "status", "--porcelain", "--untracked-files=no").strip():
        log("the working tree has changes: the clean clone has the last commit only")
    targets = programs.declared(source)
    if not targets:
        raise Failure("no add_frame_program call in " + source)
    logs = os.path.join(source, "build", "cleanroot")
    os.makedirs(logs, exist_ok=True)
    os.makedirs(CACHE, exist_ok=True)
    with open(os.path.join(CACHE, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        base = base_root(args.rebuild)
        with open(os.path.join(CACHE, "base.made")) as f:
            made = f.read().strip()
        work = tempfile.mkdtemp(prefix="numerel-pictavo-cleanroot-", dir="/var/tmp")
        started = time.monotonic()
        try:
            refused = Root(base, work, "refusals", source)
            refusals(refused, logs, targets)
            shutil.rmtree(refused.path)
            clean = from_clean(base, work, source)
            run = Run(logs)

            def fresh(name):
                if run.root and not args.keep:
                    shutil.rmtree(run.root.path)
                return Root(base, work, name, source)

            as_root(run, fresh, not args.skip_test, targets)
        finally:
            if not args.keep:
                shutil.rmtree(work, ignore_errors=True)
    report = table(clean, run.rows, made.split()[0], targets)
    print(report)
    with open(os.path.join(logs, "report.json"), "w") as f:
        json.dump({"from_clean": clean, "in_order": run.rows, "root_made": made}, f, indent=1)
    if args.readme and not args.skip_test:
        screen.put_in_readme(args.readme, "cleanroot", report)
    log("all as README.md promises, in %.0f s; logs in %s" % (time.monotonic() - started, logs))
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print("FAIL:", failure, flush=True)
        sys.exit(1)
