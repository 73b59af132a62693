// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// brokenforms bound-twice|uncovered
//
// Windows made at run time, for the driver: Pictavo with its exit button unbound and
// Command1 bound twice, which must be refused at start; and a button whose font has no
// glyph for a character of its caption, which the window must own up to when asked.

#include "frame/run.h"
#include "pictures/commands.h"
#include "pictures/form.h"

#include <cstring>
#include <vector>

namespace {

void nothing(frame::Window &) {}

// U+0378 is unassigned: no face has a glyph for it, so it stands for a script the face lacks.
constexpr frame::Control kUncoveredButton[] = {
    frame::button("Command1", 0, u"Выход \u0378", {120, 120, 1935, 855}),
};
constexpr frame::Click kUncoveredClicks[] = {{"Command1", nothing}};

} // namespace

int main(int argc, char **argv)
{
    if (argc > 1 && std::strcmp(argv[1], "uncovered") == 0)
        return frame::run(argc, argv,
                          {.name = "Form1",
                           .program = u"Test",
                           .caption = u"Form1",
                           .clientWidth = 3000,
                           .clientHeight = 1500,
                           .controls = kUncoveredButton,
                           .clicks = kUncoveredClicks});
    std::vector<frame::Click> clicks;
    for (const frame::Click &click : pictures::form().clicks)
        if (click.control != "Command5")
            clicks.push_back(click);
    clicks.push_back({"Command1", pictures::showPicture1});
    frame::Form form = pictures::form();
    form.clicks = clicks;
    return frame::run(argc, argv, form);
}
