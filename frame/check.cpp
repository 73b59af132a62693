// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "check.h"

namespace frame {

std::string describe(const DescriptionFault &fault)
{
    const std::string control(fault.control), other(fault.other);
    switch (fault.kind) {
    case DescriptionFault::Kind::TwoControlsNamed:
        return "two controls named " + control;
    case DescriptionFault::Kind::NoBuddy:
        return "no label " + other + " to name " + control;
    case DescriptionFault::Kind::NoControlNamed:
        return "no control named " + control;
    case DescriptionFault::Kind::NotAButton:
        return "not a button: " + control;
    case DescriptionFault::Kind::TwoClicks:
        return "two clicks bound to " + control;
    case DescriptionFault::Kind::NoClick:
        return "no click bound to " + control;
    case DescriptionFault::Kind::TwoTabIndices:
        return "one tab index for " + control + " and " + other;
    }
    return "broken description";
}

void requireBuildable(const Form &form)
{
    if (const std::optional<DescriptionFault> fault = findFault(form))
        throw DescriptionError(describe(*fault));
}

std::string cannotBuildMessage(std::string_view program, const DescriptionError &error)
{
    return std::string(program) + ": the window cannot be built: " + error.what();
}

} // namespace frame
