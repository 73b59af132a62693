// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "units.h"

#include <QFontDatabase>

namespace frame::qt {

QRect toQRect(const PixelRect &rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

QPoint toQPoint(const PixelPoint &point)
{
    return {point.x, point.y};
}

QColor toColor(const Rgb &colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

QString toQString(std::u16string_view text)
{
    return QStringView(text).toString();
}

QFont toQFont(const Face &face)
{
    QFont font(toQString(face.family));
    font.setPointSizeF(face.points);
    font.setWeight(static_cast<QFont::Weight>(face.weight));
    font.setItalic(face.italic);
    return font;
}

bool isInstalled(const Font &font)
{
    // The families, read once: asking the font database about each face instead runs a
    // fontconfig substitution per question, and a window asks about the same few faces.
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(toQString(font.face), Qt::CaseInsensitive);
}

} // namespace frame::qt
