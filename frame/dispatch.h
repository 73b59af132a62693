// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "runtimeerror.h"
#include "window.h"

#include <functional>

namespace frame {

// Tells the user of a run-time error; returns once they have closed what it showed.
using ErrorReporter = std::function<void(const RuntimeError &error)>;

// Runs one click handler of `form`. A run-time error it raises ends the handler at the
// failing step and goes to `report`; the program goes on.
//
// While a handler of `form` or its report is under way, further clicks on `form` are
// refused and false is returned. A modal error box holds back the mouse and keys, but not
// a screen reader's "activate", which would otherwise run commands behind the open box.
bool dispatch(ClickHandler handler, Window &form, const ErrorReporter &report);

} // namespace frame
