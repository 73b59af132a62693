// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace frame {

// A window as stored in the program, in the description's own units: twips for positions
// and sizes (1/1440 inch), 0x00BBGGRR for colours, points for font sizes. Only the window
// layer converts them, in one place.
//
// What each window layer makes of the parts a toolkit may lack:
//   accessibleName, accessibleDescription, buddy: Qt (AT-SPI) and the web (ARIA) use them all;
//   Win32 (MSAA) names a text box after its buddy, which it puts just before it in z-order,
//   a picture by its window text, and annotates a result with its description and as live.
//   font.charset: Win32 asks for it; Qt picks faces by coverage and ignores it.
//   picture: the stored picture's name; Qt finds it as the resource ":/pictures/<name>",
//   Win32 as the RCDATA resource <name>. The program's icon is a build fact, not described.

using Twips = int;
using Colour = std::uint32_t; // 0x00BBGGRR

struct Point {
    Twips x = 0;
    Twips y = 0;
};

struct Rect {
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;
};

struct Font {
    std::u16string_view face;
    double points = 8.25;
    int weight = 400; // 400 regular, 700 bold
    bool italic = false;
    int charset = 0; // 0 Western, 204 Cyrillic
};

// The font of every control whose description names none. Nearly every caption is Cyrillic,
// so it asks for the Cyrillic character set.
inline constexpr Font kDefaultFont{u"MS Sans Serif", 8.25, 400, false, 204};

// Faces the descriptions name that a Linux desktop rarely has, and what stands in: each
// substitute has every Cyrillic glyph the captions need. The Qt and Win32 layers use one where
// the named face is missing (shownFont); the browser page always does, shipping these faces
// itself.
struct FaceSubstitute {
    std::u16string_view face;
    std::u16string_view family;
    std::optional<int> weight; // overrides the description's when set
    std::optional<bool> italic;
};

// clang-format off
inline constexpr FaceSubstitute kFaceSubstitutes[] = {
    // Metric-compatible, so captions take the width they were laid out for.
    {u"Arial",         u"Liberation Sans",  {},  {}},
    {u"MS Sans Serif", u"Liberation Sans",  {},  {}},
    // A black face: the heaviest wide sans there is, whatever weight is asked.
    {u"Arial Black",   u"DejaVu Sans",      700, {}},
    // Decorative faces: a bold italic serif for the title; for the picture buttons a serif,
    // narrow enough that each word of their captions fits its button.
    {u"Grinya",        u"Liberation Serif", 700, true},
    {u"Parsek",        u"Liberation Serif", {},  {}},
};
// clang-format on

// `font` with its substitute's family, weight and slant; `font` itself when its face has none.
constexpr Font substituted(Font font)
{
    for (const FaceSubstitute &s : kFaceSubstitutes) {
        if (s.face == font.face) {
            font.face = s.family;
            font.weight = s.weight.value_or(font.weight);
            font.italic = s.italic.value_or(font.italic);
            break;
        }
    }
    return font;
}

// The font a window layer draws with: the described one where the system has its face, else
// its substitute, so that every layer puts the same stand-in for a missing face. `installed`
// answers for a Font whether the system has its face (a layer may also ask for its charset).
template<class Installed>
constexpr Font shownFont(const Font &font, Installed installed)
{
    return installed(font) ? font : substituted(font);
}

// Which way a window's layout and its captions run. The descriptions place each control from
// the window's left edge and its captions are Russian, so every window runs left to right in
// every locale: a right-to-left one (Hebrew, Arabic, Persian) mirrors no control and turns no
// caption round ("Сложить!" is never drawn "!Сложить"). Each window layer holds its toolkit
// to it; what a toolkit shows of its own, as an error box, may follow the locale.
enum class Direction { LeftToRight, RightToLeft };
inline constexpr Direction kWindowDirection = Direction::LeftToRight;

enum class ControlKind { Button, TextBox, Label, Line, Image };

struct LabelStyle {
    std::optional<Colour> textColour;
    std::optional<Colour> background; // opaque when set, transparent otherwise
    bool border = false;              // single-line border
    bool autoSize = false;            // takes the size its caption needs
};

struct Control {
    ControlKind kind = ControlKind::Label;
    std::string_view name;
    std::optional<int> tabIndex; // labels keep theirs, but never take the focus
    std::u16string_view caption; // buttons' and labels' caption, text boxes' text
    Rect position;               // lines have none: they have their two end points
    Point from;                  // line: one end
    Point to;                    // line: the other end
    std::optional<Font> font;    // none: the window's default font
    LabelStyle label;
    bool cancel = false;                       // Esc clicks this button
    std::u16string_view picture;               // image: the stored picture's name
    std::u16string_view accessibleName;        // images: what a screen reader calls it
    std::u16string_view accessibleDescription; // result labels: what the value is
    std::string_view buddy;                    // label that names this text box for a screen reader
};

struct Click {
    std::string_view control;
    ClickHandler handler;
};

struct Form {
    std::string_view name;       // always "Form1"
    std::u16string_view program; // the program's name, titles its error messages
    std::u16string_view caption;
    Twips clientWidth = 0;
    Twips clientHeight = 0;
    std::optional<Colour> background;
    std::span<const Control> controls;
    std::span<const Click> clicks;
};

// Description helpers, so that each window reads as one table of rows.
constexpr Control button(std::string_view name, int tab, std::u16string_view caption, Rect at,
                         std::optional<Font> font = std::nullopt, bool cancel = false)
{
    return {.kind = ControlKind::Button,
            .name = name,
            .tabIndex = tab,
            .caption = caption,
            .position = at,
            .font = font,
            .cancel = cancel};
}

constexpr Control textBox(std::string_view name, int tab, Rect at, Font font, std::string_view buddy = {})
{
    return {.kind = ControlKind::TextBox,
            .name = name,
            .tabIndex = tab,
            .position = at,
            .font = font,
            .buddy = buddy};
}

constexpr Control label(std::string_view name, int tab, std::u16string_view caption, Rect at, Font font,
                        LabelStyle style, std::u16string_view description = {})
{
    return {.kind = ControlKind::Label,
            .name = name,
            .tabIndex = tab,
            .caption = caption,
            .position = at,
            .font = font,
            .label = style,
            .accessibleDescription = description};
}

constexpr Control line(std::string_view name, Twips x1, Twips y1, Twips x2, Twips y2)
{
    return {.kind = ControlKind::Line, .name = name, .from = {x1, y1}, .to = {x2, y2}};
}

constexpr Control image(std::string_view name, Rect at, std::u16string_view picture,
                        std::u16string_view accessibleName)
{
    return {.kind = ControlKind::Image,
            .name = name,
            .position = at,
            .picture = picture,
            .accessibleName = accessibleName};
}

} // namespace frame
