// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/run.h"

namespace frame::qt {

// What the program tells the desktop of itself, and Qt's own texts in the user's language.
// Needs the application object.
void prepareApplication(const Form &form);

} // namespace frame::qt
