# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""build_inputs.py [--dev DEV] SOURCE_DIR BUILD_DIR COMMAND:TARGET[,TARGET...]...

Every file outside the source tree and BUILD_DIR that building those targets reads comes from
a Debian package that `./dev COMMAND` installs, or from one of their dependencies. A developer's
machine has many more packages than a new one, so a build that reads, say, a typeface of a
package no group of ./dev names passes here and fails on a clean Debian 12; this test fails
here instead, naming the file, its package and the command whose groups lack it.

What the build reads, as far as the tree tells without building again:
  - the files the Ninja manifest names for those targets, and for build.ninja itself (what
    CMake read to configure: every command configures first);
  - the headers the compilers reported (Ninja's deps log);
  - the programs the build's commands run, found as the build finds them, on PATH, with a
    script's interpreter; ninja, and what CPack's Debian generator runs;
then symbolic links and Debian's alternatives are followed to the file read.

DEV (default SOURCE_DIR/dev) is the ./dev whose groups count: `DEV packages COMMAND`."""

import os
import re
import shlex
import shutil
import subprocess
import sys

# dpkg's messages are parsed.
ENV = dict(os.environ, LC_ALL="C")
SHELL_BUILTINS = {"cd", ":", "true", "false", "umask", "set", "export", "test", "[", "echo", "exit"}
MERGED = ("bin", "sbin", "lib", "lib32", "lib64", "libx32")
ALTERNATIVES = "/etc/alternatives/"


def run(*args, check=True, **kwargs):
    result = subprocess.run(args, capture_output=True, text=True, env=ENV, **kwargs)
    if check and result.returncode != 0:
        raise SystemExit("FAIL %s: %s" % (" ".join(args), result.stderr.strip()))
    return result


def cache(build):
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        pairs = (line.rstrip("\n").split("=", 1) for line in f if "=" in line and not line.startswith(("//", "#")))
        return {key.split(":")[0]: value for key, value in pairs}


def cmake_sets(path):
    """The set(NAME "value") lines of a file CMake wrote, such as CPackConfig.cmake."""
    try:
        with open(path) as f:
            return dict(re.findall(r'^set\((\w+) "(.*)"\)$', f.read(), re.M))
    except OSError:
        return {}


def absolute(path, base):
    return os.path.normpath(os.path.join(base, path))


def inputs(ninja, build, targets):
    """What the manifest names for the targets, as absolute paths, intermediates included."""
    out = run(ninja, "-C", build, "-t", "inputs", *targets).stdout
    return {absolute(line, build) for line in out.splitlines() if line}


def headers(ninja, build, outputs):
    """What the compilers said they read for those outputs, and the outputs of objects that
    have no record (not built yet)."""
    found, recorded = set(), set()
    target = None
    for line in run(ninja, "-C", build, "-t", "deps").stdout.splitlines():
        if not line.strip():
            target = None
        elif not line.startswith(" "):
            target = absolute(line.split(": #deps", 1)[0], build)
            recorded.add(target)
        elif target in outputs:
            found.add(absolute(line.strip(), build))
    unbuilt = {p for p in outputs if p.endswith((".o", ".obj")) and p not in recorded}
    return found, unbuilt


def simple_commands(text):
    """The words of each simple command of a shell command line."""
    try:
        lexer = shlex.shlex(text, posix=True, punctuation_chars=";&|<>()")
        lexer.whitespace_split = True
        words = list(lexer)
    except ValueError:
        words = text.split()
    command = []
    for word in words:
        if word and set(word) <= set(";&|<>()"):
            if command:
                yield command
            command = []
        else:
            command.append(word)
    if command:
        yield command


def programs(words):
    """The programs a simple command runs: itself, and what cmake -E env, exec or sh -c run."""
    while words and re.match(r"^\w+=", words[0]):
        words = words[1:]
    if not words:
        return
    name = words[0]
    if name == "exec":
        yield from programs(words[1:])
        return
    if name in SHELL_BUILTINS:
        return
    yield name
    base = os.path.basename(name)
    if base == "cmake" and words[1:3] == ["-E", "env"]:
        rest = words[3:]
        while rest and (re.match(r"^\w+=", rest[0]) or rest[0].startswith("--")):
            rest = rest[1:]
        yield from programs(rest)
    elif base in ("sh", "bash", "dash") and len(words) > 2 and words[1] == "-c":
        script = words[2]
        # sh -c SCRIPT ARG0 ARG1...: the script names its arguments $0, $1...
        for number, argument in reversed(list(enumerate(words[3:]))):
            script = script.replace("$%d" % number, argument)
        for command in simple_commands(script):
            yield from programs(command)


def where(program, cwd):
    if "/" in program:
        return absolute(program, cwd)
    return shutil.which(program)


def commands(ninja, build, targets):
    """The programs the targets' commands run and the files named on their command lines."""
    ran, named = set(), set()
    for line in run(ninja, "-C", build, "-t", "commands", *targets).stdout.splitlines():
        cwd = build
        for words in simple_commands(line):
            if words[0] == "cd" and len(words) > 1:
                cwd = absolute(words[1], cwd)
                continue
            for program in programs(words):
                ran.add((program, cwd))
            for word in words:
                # An absolute path alone, or after an option's = or in a : or , list.
                for path in re.findall(r"(?:^|[=:,])(/[^=:,]+)", word):
                    if os.path.isfile(path):
                        named.add(os.path.normpath(path))
    return ran, named


def interpreter(path):
    """A script's interpreter, as its first line names it (through env)."""
    try:
        with open(path, "rb") as f:
            first = f.readline(200)
    except OSError:
        return None
    if not first.startswith(b"#!"):
        return None
    words = first[2:].decode(errors="replace").split()
    if not words:
        return None
    if os.path.basename(words[0]) == "env" and len(words) > 1:
        return shutil.which(words[1])
    return words[0]


def cpack_tools(build, values):
    """What CPack's Debian generator runs, by the settings in CPackConfig.cmake: no manifest
    names them, and a system without `file` fails only when packing."""
    config = cmake_sets(os.path.join(build, "CPackConfig.cmake"))
    if "DEB" not in config.get("CPACK_GENERATOR", "").split(";"):
        return set()
    on = lambda name: config.get(name, "").upper() in ("ON", "1", "TRUE", "YES")
    tools = set()
    if on("CPACK_DEBIAN_PACKAGE_SHLIBDEPS") or on("CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS"):
        tools.add("file")
    if on("CPACK_DEBIAN_PACKAGE_SHLIBDEPS"):
        tools.add("dpkg-shlibdeps")
    if not config.get("CPACK_DEBIAN_PACKAGE_ARCHITECTURE"):
        tools.add("dpkg")
    if on("CPACK_STRIP_FILES") and values.get("CMAKE_STRIP"):
        tools.add(values["CMAKE_STRIP"])
    return tools


def reads(ninja, source, build, values, targets):
    """Every path outside the two trees that building the targets reads, the programs its
    commands run that are on no PATH, and the objects not built yet."""
    manifest = inputs(ninja, build, targets + ["build.ninja"])
    found, unbuilt = headers(ninja, build, manifest)
    ran, named = commands(ninja, build, targets + ["build.ninja"])
    # Ninja runs the commands, which name the compilers, ar and ranlib. The cache's other tools
    # are what CMake's modules looked for whether needed or not (valgrind, git, every X11
    # library): nothing the build runs reads them.
    ran.add((values.get("CMAKE_MAKE_PROGRAM", ninja), build))
    if any(os.path.basename(program) == "cpack" for program, _ in ran):
        ran |= {(tool, build) for tool in cpack_tools(build, values)}
    missing = set()
    run_paths = set()
    for program, cwd in ran:
        path = where(program, cwd)
        if path is None:
            missing.add(program)
        else:
            run_paths.add(path)
    for path in list(run_paths):
        script = interpreter(path)
        if script:
            run_paths.add(script)
    trees = tuple(os.path.realpath(tree) + os.sep for tree in (source, build))
    paths = {p for p in manifest | found | named | run_paths
             if p.startswith("/") and not os.path.realpath(p).startswith(trees)}
    return paths, missing, unbuilt


def aliases(path):
    """The path as dpkg may know it: since the merge of /usr, /bin/x is /usr/bin/x."""
    parts = path.split("/")
    if len(parts) > 3 and parts[1] == "usr" and parts[2] in MERGED:
        return [path, "/" + "/".join(parts[2:])]
    if len(parts) > 2 and parts[1] in MERGED:
        return [path, "/usr" + path]
    return [path]


def chain(path):
    """The path, the links it goes through, and the file read."""
    hops = [path]
    while os.path.islink(hops[-1]) and len(hops) < 40:
        hops.append(absolute(os.readlink(hops[-1]), os.path.dirname(hops[-1])))
    real = os.path.realpath(path)
    if real not in hops:
        hops.append(real)
    return hops


def alternatives():
    """Each alternative's link name, master or slave, and the files that can stand behind it."""
    folder = "/var/lib/dpkg/alternatives"
    choices = {}
    for master in os.listdir(folder) if os.path.isdir(folder) else []:
        with open(os.path.join(folder, master)) as f:
            lines = f.read().split("\n")
        # mode, link, (slave name, slave link)*, "", (path, priority, slave path*)*, ""
        names = [master]
        index = 2
        while index < len(lines) and lines[index]:
            names.append(lines[index])
            index += 2
        index += 1
        options = {name: [] for name in names}
        while index + 1 < len(lines) and lines[index]:
            options[master].append(lines[index])
            for number, name in enumerate(names[1:]):
                if index + 2 + number < len(lines) and lines[index + 2 + number]:
                    options[name].append(lines[index + 2 + number])
            index += 2 + len(names) - 1
        for name, paths in options.items():
            choices[ALTERNATIVES + name] = paths
    return choices


class Owners:
    """Which installed packages own paths, from one run of dpkg-query --search for all of
    them, diversions taken into account."""

    def __init__(self, paths):
        self.owners, self.diverted_from, self.diverted_to = {}, {}, {}
        self.search(paths)
        # A path diverted away is owned by the packages that ship it under its first name.
        later = [first for _, first in self.diverted_to.values() if first not in self.owners]
        if later:
            self.search(later)

    def search(self, paths):
        queries = sorted({alias for path in paths for alias in aliases(path)})
        # Each is a pattern: an absolute one without wildcards matches itself alone.
        escaped = [re.sub(r"([*?\[\]\\])", r"\\\1", path) for path in queries]
        out = run("dpkg-query", "--search", *escaped, check=False).stdout if escaped else ""
        first = None
        for line in out.splitlines():
            found = re.match(r"^diversion by (\S+) (from|to): (.*)$", line)
            if found:
                diverter, way, path = found.groups()
                # dpkg says where a diversion is from, then where to.
                if way == "from":
                    self.diverted_from[path] = diverter
                    first = path
                else:
                    self.diverted_to[path] = (diverter, first)
            elif ": " in line:
                packages, path = line.split(": ", 1)
                self.owners[path] = {p.strip().split(":")[0] for p in packages.split(",")}

    def of(self, path):
        """The packages owning the file at path, or an empty set for none."""
        for alias in aliases(path):
            if alias in self.diverted_from:
                diverter = self.diverted_from[alias]
                # A local diversion is the administrator's own file.
                return set() if diverter == "local" else {diverter}
            if alias in self.diverted_to:
                diverter, first = self.diverted_to[alias]
                return self.owners.get(first, set()) - {diverter}
            if alias in self.owners:
                return self.owners[alias]
        return set()


def relations(field):
    """Each relation of a Depends-like field as its alternatives' package names."""
    for relation in field.split(","):
        names = [re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", alternative).strip().split(":")[0]
                 for alternative in relation.split("|")]
        names = [name for name in names if name]
        if names:
            yield names


class Installed:
    """The installed packages, read once."""

    def __init__(self):
        fields = "${Package}\t${db:Status-Status}\t${Essential}\t${Priority}\t${Pre-Depends}\t${Depends}\t${Provides}\n"
        self.depends, self.providers, self.base = {}, {}, set()
        for line in run("dpkg-query", "-W", "-f=" + fields).stdout.splitlines():
            name, status, essential, priority, predepends, depends, provides = line.split("\t")
            if status != "installed":
                continue
            self.depends.setdefault(name, []).extend(relations(predepends + "," + depends))
            for names in relations(provides):
                self.providers.setdefault(names[0], set()).add(name)
            # What every Debian system has, down to debootstrap's minbase.
            if essential == "yes" or priority == "required":
                self.base.add(name)

    def closure(self, roots):
        """The packages and all they depend on, through the first alternative installed here
        (as apt would pick on a clean system) and the providers of virtual packages."""
        seen, todo = set(), [r for r in roots if r in self.depends or r in self.providers]
        while todo:
            name = todo.pop()
            if name in seen:
                continue
            seen.add(name)
            if name not in self.depends:
                todo.extend(self.providers.get(name, ()))
                continue
            for names in self.depends[name]:
                for alternative in names:
                    if alternative in self.depends or alternative in self.providers:
                        todo.append(alternative)
                        break
        return seen


def judge(hops, choices, owners, allowed):
    """None if a clean system with the allowed packages has the file at hops[0], else the
    package to add (empty when none owns it) and the link or file that needs it."""
    for hop in hops:
        if hop in choices:
            # Any package offering the alternative makes the link, whichever this machine
            # chose: the chain ends here.
            if any(owners.of(option) & allowed for option in choices[hop]):
                return None
            # Name the package of this machine's choice, usually apt's too.
            chosen = owners.of(absolute(os.readlink(hop), ALTERNATIVES)) if os.path.islink(hop) else set()
            offering = sorted(chosen or set().union(*(owners.of(option) for option in choices[hop])))
            return (offering[0] if offering else ""), hop
        found = owners.of(hop)
        if found:
            if not found & allowed:
                return sorted(found)[0], hop
        elif not (os.path.islink(hop) and
                  absolute(os.readlink(hop), os.path.dirname(hop)).startswith(ALTERNATIVES)):
            # Made by hand, by a maintainer script or under /usr/local: a clean system has none
            # of these. Update-alternatives' links are judged by the alternative's packages.
            return "", hop
    return None


def shorten(paths, limit=3):
    paths = sorted(paths)
    more = " and %d more" % (len(paths) - limit) if len(paths) > limit else ""
    return ", ".join(paths[:limit]) + more


def main():
    arguments = sys.argv[1:]
    dev = None
    if arguments[:1] == ["--dev"]:
        dev, arguments = arguments[1], arguments[2:]
    source, build, checks = arguments[0], arguments[1], arguments[2:]
    dev = dev or os.path.join(source, "dev")
    values = cache(build)
    ninja = values.get("CMAKE_MAKE_PROGRAM") or "ninja"
    tree = os.path.relpath(build, source) if build.startswith(source.rstrip("/") + "/") else build

    plans = []
    for check in checks:
        command, targets = check.split(":", 1)
        targets = targets.split(",")
        paths, missing, unbuilt = reads(ninja, source, build, values, targets)
        plans.append((command, targets, paths, missing, unbuilt))
    every = set().union(*(paths for _, _, paths, _, _ in plans))
    hops = {path: chain(path) for path in every}
    choices = alternatives() if any(h.startswith(ALTERNATIVES) for c in hops.values() for h in c) else {}
    wanted = {h for c in hops.values() for h in c}
    wanted |= {option for c in hops.values() for h in c for option in choices.get(h, ())}
    owners = Owners(wanted)
    installed = Installed()

    failures = []
    for command, targets, paths, missing, unbuilt in plans:
        listed = run("bash", dev, "packages", command).stdout.split()
        roots = {name.split(":")[0] for name in listed}
        allowed = installed.closure(roots | installed.base)
        what = "./dev %s builds %s in %s" % (command, "+".join(targets), tree)
        advice = "add %s to a group of ./dev that " + command + " needs"
        for program in sorted(missing):
            failures.append("%s, which runs %s, found nowhere on PATH" % (what, program))
        if unbuilt:
            failures.append("%s, whose objects %s have no recorded headers: build the tree first"
                            % (what, shorten(os.path.relpath(p, build) for p in unbuilt)))
        lacking, unowned = {}, set()
        for path in paths:
            verdict = judge(hops[path], choices, owners, allowed)
            if verdict:
                package, hop = verdict
                shown = path if hop == path else "%s (through %s)" % (path, hop)
                if package:
                    lacking.setdefault(package, set()).add(shown)
                else:
                    unowned.add(shown)
        # One package to add for each missing one and what it depends on: g++, not also
        # libstdc++'s headers.
        tops, merged = {}, set()
        for package in sorted(lacking, key=lambda p: (-len(installed.closure({p})), p)):
            cover = next((top for top in tops if package in installed.closure({top})), None)
            if cover:
                tops[cover] |= lacking[package]
                merged.add(cover)
            else:
                tops[package] = set(lacking[package])
        for package, shown in sorted(tops.items()):
            whose = package + (" and what it depends on" if package in merged else "")
            failures.append("%s and reads %s, of the package %s, which the groups of %s do not bring in: %s"
                            % (what, shorten(shown), whose, command, advice % package))
        if unowned:
            failures.append("%s and reads %s, which no Debian package owns: install it from a package and %s"
                            % (what, shorten(unowned), advice % "that package"))
    for failure in failures:
        print("FAIL", failure)
    print("PASS" if not failures else "")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
