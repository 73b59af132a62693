// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "description.h"

#include <optional>

namespace frame {

// Which colours a window draws its controls in, decided once for every window layer.
//
// A window that describes no colour follows the desktop's theme throughout. One that
// describes any colour was made to be seen in it: every colour drawn against a described one
// is then fixed too, by the description where it gives it and by the classic scheme where it
// does not, so that a dark theme's light text never lands on the described peach. A button's
// face and caption stay the toolkit's in either case: the style draws them as one piece, so
// its caption always stands on its own face.

// The classic system colours the windows were described against.
inline constexpr Colour kClassicWindowText = 0x00000000;  // captions, lines
inline constexpr Colour kClassicWindow = 0x00FFFFFF;      // a text box's field
inline constexpr Colour kClassicButtonFace = 0x00EFEFEF;  // a window's own background
inline constexpr Colour kClassicWindowFrame = 0x00000000; // a label's border

// A control's resolved colours. None: the toolkit's own, from the desktop's theme.
struct ControlColours {
    std::optional<Colour> text;       // a caption's or a text box's text, a line's ink
    std::optional<Colour> background; // what the text is drawn on; a transparent label's is its window's
    std::optional<Colour> border;     // a bordered label's frame
};

// Whether the description fixes the window's colours: it names at least one.
bool fixesColours(const Form &form);

// The window's background: the described one, else the classic face in a window that fixes
// its colours; none when it follows the theme.
std::optional<Colour> windowBackground(const Form &form);

// The colours `control` of `form` is drawn in.
ControlColours controlColours(const Form &form, const Control &control);

} // namespace frame
