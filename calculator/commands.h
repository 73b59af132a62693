// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/window.h"

namespace calculator {

// Text1 op Text2 into Label3.
void add(frame::Window &form);
void subtract(frame::Window &form);
void multiply(frame::Window &form);
void divide(frame::Window &form);

// Sine or cosine of Text3, in degrees, rounded to three places, into Label8.
void sine(frame::Window &form);
void cosine(frame::Window &form);

void exitProgram(frame::Window &form);

} // namespace calculator
