// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "description.h"

#include <string_view>

namespace frame {

// The keys a window answers itself, whichever of its controls has the focus. Every other key
// is the focused control's: Tab moves the focus, typing goes into a text box, Space clicks a
// button as it comes up (so once, however long it is held).
enum class Key { Enter, Escape };

// One press of such a key, as a window layer gets it from its toolkit.
struct KeyPress {
    Key key = Key::Enter;
    bool repeated = false;    // the key was already down: an auto-repeat of a held key
    std::string_view focused; // the control that has the focus, by name; empty for none
};

// The button a key press clicks in `form`, or nullptr: Enter the focused button (in a text
// box, nothing); Esc the window's cancel button, from any control. A repeated press clicks
// nothing: the first press has done what it does, and may have closed an error box whose
// window would otherwise take the repeats of the same key, run the command again or end
// the program behind the box, with what was typed.
const Control *clickedBy(const Form &form, const KeyPress &press);

} // namespace frame
