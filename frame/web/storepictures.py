# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the C++ source of frame::web::storedPicture for a program's pictures.

    storepictures.py OUT.cpp [NAME=FILE ...]
"""

import sys


def main():
    out, pairs = sys.argv[1], [a.split("=", 1) for a in sys.argv[2:]]
    lines = ['#include "frame/web/storedpictures.h"', "", "namespace frame::web {", "", "namespace {", ""]
    for index, (name, path) in enumerate(pairs):
        with open(path, "rb") as f:
            data = f.read()
        lines.append("constexpr unsigned char kPicture%d[] = {" % index)
        for start in range(0, len(data), 24):
            lines.append("    " + ",".join(str(b) for b in data[start:start + 24]) + ",")
        lines.append("};")
    lines += ["", "} // namespace", "", "std::span<const unsigned char> storedPicture(std::u16string_view name)", "{",
              "    (void)name; // a program may store no picture"]
    for index, (name, path) in enumerate(pairs):
        lines.append('    if (name == u"%s")' % name)
        lines.append("        return kPicture%d;" % index)
    lines += ["    return {};", "}", "", "} // namespace frame::web", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
