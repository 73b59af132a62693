// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "colours.h"

#include <algorithm>

namespace frame {

bool fixesColours(const Form &form)
{
    return form.background || std::any_of(form.controls.begin(), form.controls.end(), [](const Control &c) {
               return c.label.textColour || c.label.background;
           });
}

std::optional<Colour> windowBackground(const Form &form)
{
    if (!fixesColours(form))
        return std::nullopt;
    return form.background.value_or(kClassicButtonFace);
}

ControlColours controlColours(const Form &form, const Control &control)
{
    const std::optional<Colour> window = windowBackground(form);
    if (!window)
        return {};
    switch (control.kind) {
    case ControlKind::Label:
        return {.text = control.label.textColour.value_or(kClassicWindowText),
                .background = control.label.background.value_or(*window),
                .border = control.label.border ? std::optional(kClassicWindowFrame) : std::nullopt};
    case ControlKind::TextBox:
        return {.text = kClassicWindowText, .background = kClassicWindow};
    case ControlKind::Line:
        return {.text = kClassicWindowText, .background = *window};
    case ControlKind::Button:
    case ControlKind::Image:
        break;
    }
    return {};
}

} // namespace frame
