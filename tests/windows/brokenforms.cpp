// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// brokenforms bound-twice|uncovered|ends
//
// Windows made at run time, for the driver: Pictavo with its exit button unbound and
// Command1 bound twice, which must be refused at start; a button whose font has no glyph for
// a character of its caption, which the window must own up to when asked; and a button whose
// handler ends the program and then still reads a text box and sets a label's caption, whose
// window must last until the handler returns. That one's exit status is 0 only when the handler
// read, after it asked to end, the "42" the driver typed.

#include "frame/run.h"
#include "pictures/commands.h"
#include "pictures/form.h"
#include "tests/support/brokenforms.h"

#include <cstring>
#include <string>

namespace {

using brokenforms::nothing;

// U+0378 is unassigned: no face has a glyph for it, so it stands for a script the face lacks.
constexpr frame::Control kUncoveredButton[] = {
    frame::button("Command1", 0, u"Выход \u0378", {120, 120, 1935, 855}),
};
constexpr frame::Click kUncoveredClicks[] = {{"Command1", nothing}};

constexpr frame::Font kArial{u"Arial", 9.75, 400, false, 204};
constexpr frame::Control kEndingControls[] = {
    frame::button("Command1", 0, u"Конец", {120, 120, 1335, 495}, kArial),
    frame::textBox("Text1", 1, {120, 720, 1335, 405}, kArial),
    frame::label("Label1", 2, u"", {120, 1200, 1335, 405}, kArial, {.border = true}, u"Итог"),
};

std::u16string g_readAfterEnd;

void endThenUse(frame::Window &form)
{
    form.end();
    g_readAfterEnd = form.textBox("Text1").text();
    form.label("Label1").setCaption(g_readAfterEnd);
}

constexpr frame::Click kEndingClicks[] = {{"Command1", endThenUse}};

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
    if (argc > 1 && std::strcmp(argv[1], "ends") == 0) {
        const int status = frame::run(argc, argv,
                                      {.name = "Form1",
                                       .program = u"Test",
                                       .caption = u"Form1",
                                       .clientWidth = 3000,
                                       .clientHeight = 1800,
                                       .controls = kEndingControls,
                                       .clicks = kEndingClicks});
        return status == 0 && g_readAfterEnd == u"42" ? 0 : 3;
    }
    const brokenforms::Rebound pictavo(pictures::form(), "Command5", {"Command1", pictures::showPicture1});
    return frame::run(argc, argv, pictavo.form);
}
