// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "units.h"

#include <QFontDatabase>

#include <cmath>

namespace frame::qt {

namespace {

struct Substitute {
    std::u16string_view face;
    const char *family;
    std::optional<int> weight; // overrides the description's when set
    std::optional<bool> italic;
};

// Faces the descriptions name that a Linux desktop rarely has, and what stands in: each
// substitute has every Cyrillic glyph the captions need (the packages are in ./dev).
constexpr Substitute kSubstitutes[] = {
    // Metric-compatible, so captions take the width they were laid out for.
    {u"Arial", "Liberation Sans", {}, {}},
    {u"MS Sans Serif", "Liberation Sans", {}, {}},
    // A black face: the heaviest wide sans there is, whatever weight is asked.
    {u"Arial Black", "DejaVu Sans", 700, {}},
    // Decorative faces: a bold italic serif for the title; for the picture buttons a serif,
    // narrow enough that each word of their captions fits its button.
    {u"Grinya", "Liberation Serif", 700, true},
    {u"Parsek", "Liberation Serif", {}, {}},
};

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
    QString family = toQString(font.face);
    int weight = font.weight;
    bool italic = font.italic;
    if (!isInstalled(family)) {
        for (const Substitute &s : kSubstitutes) {
            if (s.face == font.face) {
                family = QString::fromLatin1(s.family);
                weight = s.weight.value_or(weight);
                italic = s.italic.value_or(italic);
                break;
            }
        }
    }
    QFont result(family);
    result.setPointSizeF(font.points);
    result.setWeight(static_cast<QFont::Weight>(weight));
    result.setItalic(italic);
    return result;
}

QFont defaultFont()
{
    return toFont(kDefaultFont);
}

} // namespace frame::qt
