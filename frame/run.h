// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/description.h"

namespace frame {

// Builds the window from its description, shows it and runs its events until the program
// ends; returns the program's exit status. Each window layer (Qt, Win32) provides it.
int run(int argc, char **argv, const Form &form);

} // namespace frame
