// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include "commands.h"
#include "frame/check.h"

namespace pictures {

namespace {

using frame::button;
using frame::Font;
using frame::image;

// Describes the window as constant data: the fonts, a table of controls, a table tying button
// names to handlers, and the form that joins them. The names link the tables to each other and to
// the handlers, which look up Image1 and Image2, so a rename must be made everywhere.
constexpr Font kParsek{u"Parsek", 15, 400, false, 0};
constexpr Font kMsSansSerif{u"MS Sans Serif", 22.5, 400, false, 204};

// Tab order, then position: left, top, width, height in twips.
// clang-format off
constexpr frame::Control kControls[] = {
    button("Command1", 0, u"Показать Рисунок 1", {1080, 4560, 2055, 735}, kParsek),
    button("Command2", 1, u"Убрать Рисунок 1", {1080, 5760, 2055, 735}, kParsek),
    button("Command3", 2, u"Показать Рисунок 2", {5400, 4560, 1935, 735}, kParsek),
    button("Command4", 3, u"Убрать Рисунок 2", {5400, 5760, 1935, 735}, kParsek),
    button("Command5", 4, u"Выход", {360, 7080, 1935, 855}, kMsSansSerif),
    button("Command6", 5, u"Показать оба", {3600, 4560, 1335, 735}, kParsek),
    button("Command7", 6, u"Убрать оба", {3600, 5760, 1335, 735}, kParsek),
    image ("Image1", {120, 120, 3975, 4095}, u"picture1", u"Рисунок 1"),
    image ("Image2", {4440, 120, 3735, 4095}, u"picture2", u"Рисунок 2"),
};
// clang-format on

constexpr frame::Click kClicks[] = {
    {"Command1", showPicture1}, {"Command2", hidePicture1}, {"Command3", showPicture2},
    {"Command4", hidePicture2}, {"Command6", showBoth},     {"Command7", hideBoth},
    {"Command5", exitProgram},
};

// Sizes are in twips, 15 to a pixel at 96 DPI: 8310 x 8265 is 554 x 551 pixels.
constexpr frame::Form kForm{
    .name = "Form1",
    .program = u"Pictavo",
    .caption = u"Form1",
    .clientWidth = 8310,
    .clientHeight = 8265,
    .controls = kControls,
    .clicks = kClicks,
};
// Checked while compiling, so a description with a fault that findFault() reports never becomes a
// program.
static_assert(!frame::findFault(kForm), "the window cannot be built");

} // namespace

// The reference is to a constant with static lifetime, so a window may keep it.
const frame::Form &form()
{
    return kForm;
}

} // namespace pictures
