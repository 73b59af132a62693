// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one place where the description's units become Qt's.

#include "frame/description.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

namespace frame::qt {

// Twips per logical pixel; Qt's device-pixel scaling takes it on to any DPI.
inline constexpr int kTwipsPerPixel = 15;

int toPixels(Twips twips);
QPoint toPixels(Point point);
QRect toPixels(const Rect &rect);
QColor toColor(Colour colour);
QString toQString(std::u16string_view text);

// The face the description names when it is installed, else its substitute with the
// substitute's weight and slant (a heavy face stands in for a black one, say).
QFont toFont(const Font &font);
// The window's default font, for controls whose description sets none.
QFont defaultFont();

} // namespace frame::qt
