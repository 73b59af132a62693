# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The digits textToNumber reads are Unicode's, as Python's unicodedata has them: every
character of general category Nd reads as its decimal value, and nothing else as a digit
or as anything but what the contract says of it.

    digits_unicode.py DIGIT-READINGS

The core's table (frame/digits.h) may be of a later Unicode version than Python's; then the
digits Python does not know yet must be characters Python has unassigned. Where Python is
the later one and has digits the table lacks, the table is out of date: frame/make_digits.py
makes it anew."""

import subprocess
import sys
import unicodedata


def version(text):
    return tuple(int(part) for part in text.split("."))


def main():
    out = subprocess.run([sys.argv[1]], check=True, capture_output=True, text=True).stdout.splitlines()
    table_version = out[0].removeprefix("unicode ")
    read = {int(c, 16): value for c, value in (line.split(" ", 1) for line in out[1:])}
    # "1", the digit, "1": 101 for a zero, 191 for a nine. The other characters the contract
    # names read as their own, and every other one ends the number: "1".
    as_digit = {"%d" % (101 + 10 * d): d for d in range(10)}
    others = dict.fromkeys(".,\u066B", "%.17g" % 1.1)
    others.update(dict.fromkeys("eE\u0435\u0415", "10"))
    others.update(dict.fromkeys(" \t\u00A0\u202F\u066C\u061C\u200E\u200F\u202A\u202B\u202C\u202D\u202E"
                                "\u2066\u2067\u2068\u2069", "11"))
    newer = version(table_version) > version(unicodedata.unidata_version)
    failures, unknown = [], []
    for c in range(0x110000):
        expected = unicodedata.decimal(chr(c), None)
        reading = read.get(c, "1")
        got = as_digit.get(reading, None if reading == others.get(chr(c), "1") else reading)
        if got == expected:
            continue
        if got in range(10) and expected is None and newer and unicodedata.category(chr(c)) == "Cn":
            unknown.append(c)
            continue
        failures.append("U+%04X (%s): read as %s, Python's Unicode %s says %s" % (
            c, unicodedata.name(chr(c), "unnamed"), got, unicodedata.unidata_version, expected))
    for line in failures[:20]:
        print(line)
    if failures:
        print("%d code points differ; the table is of Unicode %s: make it anew with frame/make_digits.py"
              % (len(failures), table_version))
        return 1
    digits = sum(1 for value in read.values() if value in as_digit)
    print("PASS: %d digits of Unicode %s, Python's %s; %d of them unassigned in Python's"
          % (digits, table_version, unicodedata.unidata_version, len(unknown)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
