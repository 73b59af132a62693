# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""make_header.py cases.json cases.h: the shared end-to-end cases as C++ tables, for the
Win32 driver (tests/windows/wintest.cpp)."""

import json
import sys


def wide(text):
    return 'L"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')


def typed(row):
    inputs = ", ".join("{%s, %s}" % (wide(box), wide(text)) for box, text in row["type"].items())
    return "{%s}, %d" % (inputs, len(row["type"]))


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        table = json.load(f)
    out = ["// Made by tests/cases/make_header.py from tests/cases/cases.json: edit that instead.",
           "#pragma once", "", "namespace cases {", "",
           "struct Typed {", "    const wchar_t *box;", "    const wchar_t *text;", "};",
           "struct Result {", "    Typed typed[3];", "    int count;", "    const wchar_t *press;",
           "    const wchar_t *label;", "    const wchar_t *shows; // with '.' for the decimal separator", "};",
           "struct Error {", "    Typed typed[3];", "    int count;", "    const wchar_t *press;", "    int number;",
           "    const wchar_t *message;", "};",
           "struct Visibility {", "    const wchar_t *press;", "    bool shown[2]; // the pictures in kPictures' order", "};",
           ""]
    for program, cases in table.items():
        if program == "about":
            continue
        name = program.capitalize()
        out.append("inline constexpr const wchar_t *k%sTabCycle[] = {%s};" %
                   (name, ", ".join(wide(c) for c in cases["tab_cycle"])))
        out.append("inline constexpr const wchar_t *k%sExit = %s;" % (name, wide(cases["exit"])))
        out.append("inline constexpr int k%sClient[] = {%d, %d}; // at 96 dpi" % (name, *cases["client"]))
        out.append("inline constexpr bool k%sEscapeEnds = %s;" % (name, "true" if cases["escape_ends"] else "false"))
        if "results" in cases:
            for table, rows in (("Results", cases["results"]), ("EveryDirection", cases["every_direction"])):
                out.append("inline constexpr Result k%s%s[] = {" % (name, table))
                for row in rows:
                    (label, shows), = row["shows"].items()
                    out.append("    {%s, %s, %s, %s}," % (typed(row), wide(row["press"]), wide(label), wide(shows)))
                out.append("};")
            out.append("inline constexpr Error k%sErrors[] = {" % name)
            for row in cases["errors"]:
                out.append("    {%s, %s, %d, %s}," % (typed(row), wide(row["press"]), row["number"], wide(row["message"])))
            out.append("};")
        if "visibility" in cases:
            pictures = cases["hidden_at_start"]
            out.append("inline constexpr const wchar_t *k%sPictures[] = {%s};" %
                       (name, ", ".join(wide(p) for p in pictures)))
            for table, rows in (("Visibility", cases["visibility"]), ("EveryDirection", cases["every_direction"])):
                out.append("inline constexpr Visibility k%s%s[] = {" % (name, table))
                for row in rows:
                    out.append("    {%s, {%s}}," % (wide(row["press"]),
                                                  ", ".join("true" if row["shown"][p] else "false" for p in pictures)))
                out.append("};")
        out.append("")
    out.append("} // namespace cases")
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
