// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "plan.h"

#include <string>

namespace frame {

// The plan as JSON, every field by its name in plan.h: what the browser page builds its
// window from, what the page's first paint is written from at build time, and what the
// tests hold every window layer to. ASCII only: other characters are \u escapes.
//
//   {"name": "Form1", "title": "Form1", "program": "Numerel",
//    "pageTitle": "Form1 \u2014 Numerel", "dotsPerInch": 96,
//    "width": 590, "height": 414, "background": "#ffe0c0", "direction": "ltr",
//    "decimalSeparator": ",", "focusOrder": ["Command1", ...], "firstFocus": "Command1",
//    "cancelButton": "Command5", "texts": {"errorTitle": ..., "errorButton": "OK", "ended": ...},
//    "characters": " !\"#...", "controls": [{"name": "Command1", "kind": "button",
//    "rect": {"left": 16, "top": 152, "width": 65, "height": 33}, "face": {"family":
//    "Liberation Sans", "points": 9.75, "pixels": 13, "weight": 400, "italic": false,
//    "charset": 204}, "text": null, ..., "fit": "wrap", "textLimit": null, ...}, ...]}
//
// Colours are "#rrggbb" or null (the theme's); a text limit is null for none.
std::string planJson(const WindowPlan &plan);

} // namespace frame
