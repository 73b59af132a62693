// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/description.h"

namespace calculator {

// Numerel's one window, Form1, with its click bindings.
const frame::Form &form();

} // namespace calculator
