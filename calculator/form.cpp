// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"

#include "commands.h"
#include "frame/check.h"

namespace calculator {

namespace {

using frame::button;
using frame::Font;
using frame::label;
using frame::line;
using frame::textBox;

// Shared by the named faces below. Command5 passes an empty Font, and Command6 and Command7 name
// none, so this value is not set for them here.
constexpr int kCyrillic = 204;
constexpr Font kArial{u"Arial", 9.75, 400, false, kCyrillic};
constexpr Font kArialBlack{u"Arial Black", 14.25, 400, false, kCyrillic};
// Differs from kArialBlack in weight alone, 700 against 400. Label3 uses it, while Label8, the
// angle's result, keeps the lighter face.
constexpr Font kArialBlackBold{u"Arial Black", 14.25, 700, false, kCyrillic};
constexpr Font kArialBlackItalic{u"Arial Black", 14.25, 400, true, kCyrillic};
constexpr Font kArialBlackBoldItalic{u"Arial Black", 14.25, 700, true, kCyrillic};
constexpr Font kGrinya{u"Grinya", 27.75, 700, true, kCyrillic};

// Colours are 0x00BBGGRR, with red in the lowest byte, so pure blue is FF0000 and not 0000FF.
constexpr frame::Colour kBlue = 0x00FF0000;
constexpr frame::Colour kDarkBlue = 0x00C00000;
// Red 255, green 224, blue 192. The window and Label9 share it, which keeps that label's
// background matched to the form's.
constexpr frame::Colour kPeach = 0x00C0E0FF;

// Equal to kHeading in value but used by Label1 alone, so the title can be restyled without
// touching Label6.
constexpr frame::LabelStyle kTitle{.textColour = kBlue, .autoSize = true};
constexpr frame::LabelStyle kCaption{.textColour = kDarkBlue, .autoSize = true};
constexpr frame::LabelStyle kHeading{.textColour = kBlue, .autoSize = true};
// For Label3 and Label8, whose captions the commands replace. It leaves autoSize unset, unlike the
// three styles above.
constexpr frame::LabelStyle kResult{.border = true};

// Tab order, then position: left, top, width, height in twips.
// clang-format off
constexpr frame::Control kControls[] = {
    button ("Command1", 0, u"Сложить!", {240, 2280, 975, 495}, kArial),
    button ("Command2", 1, u"Разделить", {2400, 2280, 1095, 495}, kArial),
    textBox("Text1", 2, {960, 1560, 975, 585}, kArialBlack, "Label4"),
    textBox("Text2", 3, {2640, 1560, 1095, 585}, kArialBlack, "Label5"),
    button ("Command3", 4, u"Вычесть!", {1320, 2280, 975, 495}, kArial),
    button ("Command4", 5, u"Умножить", {3600, 2280, 1095, 495}, kArial),
    label  ("Label1", 6, u"Калькулятор", {2760, 120, 3720, 720}, kGrinya, kTitle),
    button ("Command5", 7, u"Выход!", {5760, 5040, 1095, 495}, {}, /*cancel=*/true),
    label  ("Label3", 8, u"", {5640, 1560, 3015, 615}, kArialBlackBold, kResult, u"Результат"),
    label  ("Label4", 9, u"1 число", {840, 960, 1275, 405}, kArialBlack, kCaption),
    label  ("Label5", 10, u"2 число", {2640, 960, 1275, 405}, kArialBlack, kCaption),
    label  ("Label6", 11, u"Результат:", {5880, 960, 1905, 405}, kArialBlackBoldItalic, kHeading),
    textBox("Text3", 12, {1560, 4200, 1575, 585}, kArialBlack, "Label9"),
    button ("Command6", 13, u"Sin", {1440, 4920, 735, 615}),
    label  ("Label7", 14, u"Результат:", {5760, 3480, 1815, 375}, kArialBlackItalic, {.textColour = kBlue}),
    label  ("Label8", 15, u"", {5640, 3960, 1815, 615}, kArialBlack, kResult, u"Результат угла"),
    button ("Command7", 16, u"Cos", {2520, 4920, 735, 615}),
    label  ("Label9", 17, u"угол в градусах:", {1200, 3600, 2775, 375}, kArialBlack, {.textColour = kBlue, .background = kPeach}),
    line   ("Line1", 240, 3240, 9120, 3240),
};
// clang-format on

constexpr frame::Click kClicks[] = {
    {"Command1", add},  {"Command3", subtract}, {"Command4", multiply},    {"Command2", divide},
    {"Command6", sine}, {"Command7", cosine},   {"Command5", exitProgram},
};

// Sizes are in twips, 15 to a pixel at 96 DPI: 8850 x 6210 is 590 x 414 pixels.
constexpr frame::Form kForm{
    .name = "Form1",
    .program = u"Numerel",
    .caption = u"Form1",
    .clientWidth = 8850,
    .clientHeight = 6210,
    .background = kPeach,
    .controls = kControls,
    .clicks = kClicks,
};
// Runs the check while compiling, so a fault it finds in the form stops the build instead of
// showing up at start. This needs kForm and the tables it uses to stay constexpr.
static_assert(!frame::findFault(kForm), "the window cannot be built");

} // namespace

// Hands out a reference to the one constant, which lives as long as the program, so several
// windows can be built from it and its address may be kept.
const frame::Form &form()
{
    return kForm;
}

} // namespace calculator
