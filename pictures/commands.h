// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/window.h"

namespace pictures {

// Each sets visibility, never toggles; the two-picture commands do Image1 first.
void showPicture1(frame::Window &form);
void hidePicture1(frame::Window &form);
void showPicture2(frame::Window &form);
void hidePicture2(frame::Window &form);
void showBoth(frame::Window &form);
void hideBoth(frame::Window &form);

void exitProgram(frame::Window &form);

} // namespace pictures
