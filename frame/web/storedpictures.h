// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>
#include <string_view>

namespace frame::web {

// The bytes of a picture stored in the program, by its name ("picture1"); empty for a name
// the program does not store. The build generates it from the program's picture files.
std::span<const unsigned char> storedPicture(std::u16string_view name);

} // namespace frame::web
