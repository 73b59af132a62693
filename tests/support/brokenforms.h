// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The descriptions no window layer may build, each with what the core's check says of it:
// the Qt builder's tests, the Win32 driver's and the page's all refuse the same ones, with
// cannotBuildMessage() "<program>: the window cannot be built: <why>". Each test has its own
// copy of the table (constexpr at namespace scope), which the sanitizers need to see as constants.

#include "frame/description.h"

#include <span>
#include <string_view>
#include <vector>

namespace brokenforms {

inline void nothing(frame::Window &) {}

constexpr frame::Font kArial{u"Arial", 9.75, 400, false, 204};

// clang-format off
constexpr frame::Control kOneButton[] = {
    frame::button("Command1", 0, u"Выход", {360, 360, 1935, 855}),
    frame::label ("Label1", 1, u"", {360, 1500, 1935, 450}, kArial, {}),
};
constexpr frame::Control kTwins[] = {
    frame::button("Command1", 0, u"One", {0, 0, 900, 450}),
    frame::button("Command1", 1, u"Two", {0, 600, 900, 450}),
};
constexpr frame::Control kBadBuddy[] = {
    frame::textBox("Text1", 0, {0, 0, 900, 450}, kArial, "Label9"),
};
constexpr frame::Control kBuddyNotALabel[] = {
    frame::textBox("Text1", 0, {0, 0, 900, 450}, kArial, "Text2"),
    frame::textBox("Text2", 1, {0, 600, 900, 450}, kArial),
};
constexpr frame::Control kSharedTab[] = {
    frame::button("Command1", 3, u"One", {0, 0, 900, 450}),
    frame::label ("Label1", 1, u"", {0, 600, 900, 450}, kArial, {}),
    frame::button("Command2", 3, u"Two", {0, 1200, 900, 450}),
};
// clang-format on
constexpr frame::Click kUnknown[] = {{"Command1", nothing}, {"Command9", nothing}};
constexpr frame::Click kOnLabel[] = {{"Command1", nothing}, {"Label1", nothing}};
constexpr frame::Click kTwice[] = {{"Command1", nothing}, {"Command1", nothing}};
constexpr frame::Click kNone[] = {{"Command1", nothing}};
constexpr frame::Click kBoth[] = {{"Command1", nothing}, {"Command2", nothing}};

constexpr frame::Form broken(std::span<const frame::Control> controls, std::span<const frame::Click> clicks)
{
    return {.name = "Form1",
            .program = u"Test",
            .caption = u"Form1",
            .clientWidth = 4000,
            .clientHeight = 3000,
            .controls = controls,
            .clicks = clicks};
}

struct BrokenForm {
    const char *what;
    frame::Form form;
    // What the core's check says of it: describe(), the end of cannotBuildMessage().
    std::string_view why;
};

// clang-format off
constexpr BrokenForm kBrokenForms[] = {
    {"click on an unknown control", broken(kOneButton, kUnknown),    "no control named Command9"},
    {"click on a label",            broken(kOneButton, kOnLabel),    "not a button: Label1"},
    {"two clicks on one button",    broken(kOneButton, kTwice),      "two clicks bound to Command1"},
    {"button without a click",      broken(kOneButton, {}),          "no click bound to Command1"},
    {"two controls of one name",    broken(kTwins, kNone),           "two controls named Command1"},
    {"buddy that is not there",     broken(kBadBuddy, {}),           "no label Label9 to name Text1"},
    {"buddy that is no label",      broken(kBuddyNotALabel, {}),     "no label Text2 to name Text1"},
    {"two controls of one tab",     broken(kSharedTab, kBoth),       "one tab index for Command1 and Command2"},
};
// clang-format on

// The entry named `what`, for a driver that shows one of them.
constexpr const BrokenForm &named(std::string_view what)
{
    for (const BrokenForm &entry : kBrokenForms)
        if (entry.what == what)
            return entry;
    return kBrokenForms[0];
}

// A program's own description with one click taken away and another bound: its exit button
// unbound and one button bound twice, say. The clicks live as long as it does.
struct Rebound {
    Rebound(const frame::Form &original, std::string_view unbound, frame::Click added)
        : form(original)
    {
        for (const frame::Click &click : original.clicks)
            if (click.control != unbound)
                clicks.push_back(click);
        clicks.push_back(added);
        this->form.clicks = clicks;
    }
    Rebound(const Rebound &) = delete;
    Rebound &operator=(const Rebound &) = delete;

    frame::Form form;
    std::vector<frame::Click> clicks;
};

} // namespace brokenforms
