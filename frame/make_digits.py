# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes frame/digits.h, the table of decimal digits textToNumber reads, from the Unicode
Character Database (Debian's unicode-data package installs it in /usr/share/unicode).

    make_digits.py [UCD-FOLDER] [OUT.h]

Run once for each new Unicode version and commit the result; the build does not run it.
tests/frame/digits_unicode.py holds the core to Python's own copy of the data."""

import os
import sys

# Split so that the licence checker does not take the generated header's lines for this file's.
SPDX = "SPDX-"


def unicode_version(folder):
    # Each data file but UnicodeData.txt names its version on its first line.
    with open(os.path.join(folder, "DerivedAge.txt"), encoding="utf-8") as f:
        first = f.readline()
    return first.strip().removeprefix("# DerivedAge-").removesuffix(".txt")


def digit_zeros(folder):
    """The zero of every run of ten Nd code points, checking that the runs are whole."""
    digits = {}
    with open(os.path.join(folder, "UnicodeData.txt"), encoding="utf-8") as f:
        for line in f:
            fields = line.split(";")
            if fields[2] == "Nd":
                digits[int(fields[0], 16)] = int(fields[6])
    zeros = sorted(c for c, value in digits.items() if value == 0)
    for zero in zeros:
        for value in range(10):
            if digits.pop(zero + value, None) != value:
                raise SystemExit("U+%04X is not the %d of the run from U+%04X" % (zero + value, value, zero))
    if digits:
        raise SystemExit("Nd code points outside a run of ten: %s" % ", ".join("U+%04X" % c for c in digits))
    return zeros


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "digits.h")
    version = unicode_version(folder)
    zeros = digit_zeros(folder)
    lines = ["// %sFileCopyrightText: 2026 The Numerel and Pictavo developers" % SPDX,
             "// %sLicense-Identifier: GPL-3.0-or-later" % SPDX,
             "// Made by frame/make_digits.py from the Unicode Character Database %s: run it again" % version,
             "// for a later version rather than editing this.",
             "#pragma once", "", "namespace frame {", "",
             "// The first code point of every run of ten decimal digits (general category Nd), in order;",
             "// a digit's value is its distance from the zero before it.",
             "inline constexpr char32_t kDigitZeros[] = {"]
    for start in range(0, len(zeros), 8):
        lines.append("    " + " ".join("0x%04X," % z for z in zeros[start:start + 8]))
    lines += ["};", "", "// The Unicode version the table was made from.",
              'inline constexpr char kDigitsUnicodeVersion[] = "%s";' % version, "", "} // namespace frame", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
