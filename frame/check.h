// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A description is checked before any window exists: at compile time for the programs'
// own (a static_assert beside each), at start by every window layer for the ones made at
// run time. A mistake never ships as a silently dead button.

#include "description.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace frame {

struct DescriptionFault {
    enum class Kind {
        TwoControlsNamed, // control
        NoBuddy,          // control (the text box), other (the label it names)
        NoControlNamed,   // control (what a click names)
        NotAButton,       // control
        TwoClicks,        // control
        NoClick,          // control
        TwoTabIndices,    // control, other: the two that share one
    };
    Kind kind;
    std::string_view control;
    std::string_view other = {};
};

namespace detail {

constexpr const Control *named(const Form &form, std::string_view name)
{
    for (const Control &c : form.controls)
        if (c.name == name)
            return &c;
    return nullptr;
}

constexpr int clicksOn(const Form &form, std::string_view name)
{
    int count = 0;
    for (const Click &click : form.clicks)
        count += click.control == name ? 1 : 0;
    return count;
}

} // namespace detail

// The first thing wrong with a description, or nothing: unique names, buddies that are
// labels, every click on a button, one click per button, every button bound, tab indices
// unique.
constexpr std::optional<DescriptionFault> findFault(const Form &form)
{
    using Kind = DescriptionFault::Kind;
    for (const Control &c : form.controls)
        if (detail::named(form, c.name) != &c)
            return DescriptionFault{Kind::TwoControlsNamed, c.name};
    for (const Control &c : form.controls) {
        if (c.buddy.empty())
            continue;
        const Control *buddy = detail::named(form, c.buddy);
        if (!buddy || buddy->kind != ControlKind::Label)
            return DescriptionFault{Kind::NoBuddy, c.name, c.buddy};
    }
    for (const Click &click : form.clicks) {
        const Control *target = detail::named(form, click.control);
        if (!target)
            return DescriptionFault{Kind::NoControlNamed, click.control};
        if (target->kind != ControlKind::Button)
            return DescriptionFault{Kind::NotAButton, click.control};
        if (detail::clicksOn(form, click.control) > 1)
            return DescriptionFault{Kind::TwoClicks, click.control};
    }
    for (const Control &c : form.controls)
        if (c.kind == ControlKind::Button && detail::clicksOn(form, c.name) == 0)
            return DescriptionFault{Kind::NoClick, c.name};
    for (const Control &c : form.controls)
        for (const Control &d : form.controls) {
            if (&d == &c)
                break;
            if (c.tabIndex && c.tabIndex == d.tabIndex)
                return DescriptionFault{Kind::TwoTabIndices, d.name, c.name};
        }
    return std::nullopt;
}

// "two clicks bound to Command1", and so on.
std::string describe(const DescriptionFault &fault);

// A description that cannot be built.
class DescriptionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What every window layer calls before it builds anything: throws DescriptionError.
void requireBuildable(const Form &form);

// The exit status of a program whose window cannot be built (EX_SOFTWARE), and what it says
// on its standard error: "<program>: the window cannot be built: <why>".
inline constexpr int kExitCannotBuild = 70;
std::string cannotBuildMessage(std::string_view program, const DescriptionError &error);

} // namespace frame
