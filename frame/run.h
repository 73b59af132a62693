// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/description.h"

#include <string>
#include <string_view>

namespace frame {

// Builds the window from its description, shows it and runs its events until the program
// ends; returns the program's exit status. Each window layer (Qt, Win32, the web) provides it.
int run(int argc, char **argv, const Form &form);

// A desktop layer that finds no desktop to show its window on (no X11 or Wayland display it
// can reach) ends with this status (EX_UNAVAILABLE) and says, on one line of its standard error,
// "<program>: needs a desktop session (X11 or Wayland) to show its window: <the toolkit's why>".
inline constexpr int kExitNoDesktop = 69;
inline std::string noDesktopMessage(std::string_view program, std::string_view why)
{
    std::string message = std::string(program) + ": needs a desktop session (X11 or Wayland) to show its window";
    while (!why.empty() && why.back() == ' ')
        why.remove_suffix(1);
    if (!why.empty())
        message.append(": ").append(why);
    return message;
}

} // namespace frame
