// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys.h"

namespace frame {

// Goes through the form's buttons in description order and returns the first one the press clicks,
// as a pointer into form.controls.
const Control *clickedBy(const Form &form, const KeyPress &press)
{
    if (press.repeated)
        return nullptr;
    for (const Control &control : form.controls) {
        if (control.kind != ControlKind::Button)
            continue;
        if (press.key == Key::Escape && control.cancel)
            return &control;
        // An empty focus must not match a button without a name.
        if (press.key == Key::Enter && !press.focused.empty() && control.name == press.focused)
            return &control;
    }
    return nullptr;
}

} // namespace frame
