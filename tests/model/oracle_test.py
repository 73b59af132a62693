# SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The model's own numbers against the worked examples the conversions promise and the
shared case table: a wrong oracle would pass faults or report false ones."""

import json
import math
import os
import sys

import model

READS = [("", 0), (" 12 ", 12), ("12abc", 12), ("-,5", -0.5), ("1 000,5", 1000.5), ("1 000 000", 1000000),
         ("\u22123", -3), ("1e", 1), ("1e+", 1), ("-7\u066b5", -7.5), ("1\u066b2,3", 1.2), ("١٢", 12),
         ("１２", 12), ("१२", 12), ("۱۲.۵", 12.5), ("١٢٫٥", 12.5), ("١٬٢٣٤٫٥", 1234.5), ("5,5е3", 5500),
         ("\u200e-7.5", -7.5), ("-1.234,5", -1234.5), ("-1,234.5", -1234.5), ("1.234.567", 1234567),
         ("1,234", 1.234), ("1,2,3", 123), ("1..2", 1), ("1,234.5.6", 1234.5), ("0e99999", 0), ("1e-400", 0),
         ("9007199254740993", 9007199254740992), ("1.79769313486232E+308", model.DBL_MAX),
         ("1.797693134862325E+308", model.DBL_MAX), ("1e99999999999999999999", None),
         ("1.797693134862326E+308", None), ("1e400", None), ("+ 236", 236), ("- 1 000", -1000)]
FORMS = [(0.1 + 0.2, ".", "0.3"), (1 / 3, ".", "0.333333333333333"), (2 / 3, ".", "0.666666666666667"),
         (1e15, ".", "1E+15"), (123456789012345, ".", "123456789012345"), (0.00001, ".", "1E-05"),
         (0.0001, ".", "0.0001"), (-0.0, ".", "0"), (model.DBL_MAX, ".", "1.79769313486232E+308"),
         (2.4, ",", "2,4"), (-7, ".", "-7"), (1e-300, ".", "1E-300"), (99999999999999.95, ".", "100000000000000"), (999999999999999.5, ".", "1E+15")]
ROUNDS = [(0.0625, 0.062), (0.1875, 0.188), (1.0005, 1), (-0.0001, -0.0)]
ANGLES = [(0, "0", "1"), (30, "0.5", "0.866"), (60, "0.866", "0.5"), (90, "1", "0"), (180, "0", "-1"),
          (270, "-1", "0"), (1e22 * 180 / model.PI, None, None)]


def main():
    failures = []
    for text, expected in READS:
        try:
            got = model.text_to_number(text)
        except model.RuntimeFault as fault:
            got = "error %d" % fault.number
        if got != (expected if expected is not None else "error 6"):
            failures.append("%r reads as %r, not %r" % (text, got, expected))
    for value, separator, expected in FORMS:
        if model.text_form(value, separator) != expected:
            failures.append("%r shows as %r, not %r" % (value, model.text_form(value, separator), expected))
    for value, expected in ROUNDS:
        got = model.round_places(value, 3)
        if got != expected or math.copysign(1, got) != math.copysign(1, expected):
            failures.append("%r rounds to %r, not %r" % (value, got, expected))
    for degrees, sine, cosine in ANGLES:
        for function, expected in ((math.sin, sine), (math.cos, cosine)):
            if expected and model.text_form(model.angle(function, degrees)) != expected:
                failures.append("%s %r is %r" % (function.__name__, degrees, model.angle(function, degrees)))
    # The shared table: every result and error, through the model of the window.
    with open(os.path.join(os.path.dirname(__file__), "..", "cases", "cases.json"), encoding="utf-8") as f:
        table = json.load(f)["numerel"]
    # Each row from a fresh start, but those for every direction in a row: they build on each other.
    rows = [[row] for row in table["results"] + table["contrast"]["results"] + table["errors"]]
    for rows_in_a_row in rows + [table["every_direction"]]:
        program = model.Numerel()
        for row in rows_in_a_row:
            failures += row_failures(program, row)
    for failure in failures:
        print("FAIL:", failure)
    print("PASS" if not failures else "%d failures" % len(failures))
    return 1 if failures else 0


def row_failures(program, row):
    failures = []
    for box, text in row["type"].items():
        program.apply(("fill", box, text))
    program.apply(("click", row["press"]))
    if "shows" in row:
        (label, shows), = row["shows"].items()
        got = program.state["captions"][label]
        if got != shows:
            failures.append("%s: the model shows %r, not %r" % (row, got, shows))
    elif program.state["error"] != model.RuntimeFault(row["number"]).report():
        failures.append("%s: the model says %r" % (row, program.state["error"]))
    return failures


if __name__ == "__main__":
    sys.exit(main())
