// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The plan's types as Qt's: type mappings only, nothing is converted or decided here.

#include "frame/plan.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

namespace frame::qt {

QRect toQRect(const PixelRect &rect);
QPoint toQPoint(const PixelPoint &point);
QColor toColor(const Rgb &colour);
QString toQString(std::u16string_view text);
// The plan's face at its points; Qt's device-pixel ratio takes them on to any DPI.
QFont toQFont(const Face &face);

// Whether the font database has the face, for the plan's Place.
bool isInstalled(const Font &font);

} // namespace frame::qt
