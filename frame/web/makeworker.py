# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the offline worker (serviceworker.js) for the pages of one folder: the files it
caches, and its cache's name, made of a prefix, the project's version and a digest of what the
files hold, so that any change to them is a new worker with a new cache.

    makeworker.py --template serviceworker.js --out DIR/serviceworker.js --prefix numerel-pictavo \
        --version 1.00 --root DIR DIR/numerel.html DIR/numerel.js ...
"""

import argparse
import hashlib
import json
import os


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--template", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--root", required=True, help="the folder the pages are served from")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    names = sorted(os.path.relpath(path, args.root).replace(os.sep, "/") for path in args.files)
    digest = hashlib.sha256()
    for name in names:
        with open(os.path.join(args.root, name), "rb") as f:
            data = f.read()
        digest.update(b"%s\0%d\0" % (name.encode(), len(data)))
        digest.update(data)
    prefix = args.prefix + "-"
    cache = "%s%s-%s" % (prefix, args.version, digest.hexdigest()[:16])
    with open(args.template, encoding="utf-8") as f:
        worker = f.read()
    worker = (worker.replace("@PREFIX@", prefix).replace("@CACHE@", cache)
              .replace("@FILES@", json.dumps(names)))
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(worker)


if __name__ == "__main__":
    main()
