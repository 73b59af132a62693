// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "units.h"

#include <QFontDatabase>

#include <cmath>

namespace frame::qt {

namespace {

// The installed families, read once: asking the font database about each face instead runs
// a fontconfig substitution per question, and a window asks about the same few faces for
// every control.
bool isInstalled(const QString &family)
{
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(family, Qt::CaseInsensitive);
}

} // namespace

int toPixels(Twips twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

QPoint toPixels(Point point)
{
    return {toPixels(point.x), toPixels(point.y)};
}

QRect toPixels(const Rect &rect)
{
    return {toPixels(rect.left), toPixels(rect.top), toPixels(rect.width), toPixels(rect.height)};
}

QColor toColor(Colour colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QString toQString(std::u16string_view text)
{
    return QStringView(text).toString();
}

QFont toFont(const Font &font)
{
    const Font shown = shownFont(font, [](const Font &f) { return isInstalled(toQString(f.face)); });
    QFont result(toQString(shown.face));
    result.setPointSizeF(shown.points);
    result.setWeight(static_cast<QFont::Weight>(shown.weight));
    result.setItalic(shown.italic);
    return result;
}

QFont defaultFont()
{
    return toFont(kDefaultFont);
}

} // namespace frame::qt
