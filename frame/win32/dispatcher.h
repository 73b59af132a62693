// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/window.h"

#include <windows.h>

#include <string_view>

namespace frame::win32 {

// Runs one click handler; a run-time error it raises is shown in a message box titled with
// the program's name, and the program goes on. While the box is open, clicks on the window
// are refused (frame::dispatch).
void dispatch(ClickHandler handler, Window &form, HWND owner, std::u16string_view program);

} // namespace frame::win32
