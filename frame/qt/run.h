// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/description.h"

namespace frame {

namespace widgets {
// What the program tells the desktop of itself, and the user's decimal separator.
void prepareApplication(const Form &form);
} // namespace widgets

// Builds the window from its description, shows it and runs its events until the program
// ends; returns the program's exit status.
int run(int argc, char **argv, const Form &form);

} // namespace frame
