// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "planjson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace frame {

namespace {

// Writes a window plan as JSON text, appended piece by piece to one string. The entry point walks
// the plan once, writing the window's own fields first and then an object for each control, with
// small helpers for points and for enumerators. All of them share one writer, whose single flag
// decides where commas go, so calls must come in JSON order: a key and then its value inside an
// object, an item call and then its value inside an array. Nothing checks that order or that
// brackets match.
class Writer {
public:
    std::string out;

    void raw(std::string_view text) { out.append(text); }

    // The name goes out unescaped, so it must be plain ASCII with no quote or backslash. Clearing
    // the flag keeps a comma from landing between the colon and the value.
    void key(std::string_view name)
    {
        if (m_needComma)
            out += ", ";
        out += '"';
        out.append(name);
        out += "\": ";
        m_needComma = false;
    }

    // Writes no comma itself: the key or item call before it has already done so. The flag is
    // cleared so that the first member inside gets none.
    void open(char bracket)
    {
        out += bracket;
        m_needComma = false;
    }
    // A closed object or array is itself a finished value, so whatever follows it at the outer
    // level needs a comma. This is why one flag is enough at any depth.
    void close(char bracket)
    {
        out += bracket;
        m_needComma = true;
    }
    // Array elements have no key to write their comma, so this must come before each one, the
    // first included.
    void item()
    {
        if (m_needComma)
            out += ", ";
        m_needComma = false;
    }

    // Works on UTF-16 code units: a character beyond U+FFFF comes out as two escapes, its
    // surrogate pair, which is how JSON spells it. Control characters are escaped too, so the text
    // never contains a raw line break or NUL.
    void string(std::u16string_view text)
    {
        out += '"';
        for (const char16_t c : text) {
            if (c == u'"' || c == u'\\') {
                out += '\\';
                out += static_cast<char>(c);
            } else if (c >= 0x20 && c < 0x7F) {
                out += static_cast<char>(c);
            } else {
                // Backslash, u, four hex digits and the terminator take 7 bytes.
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
                out += escape;
            }
        }
        out += '"';
        m_needComma = true;
    }
    void string(std::string_view text) { string(std::u16string(text.begin(), text.end())); } // ASCII names

    void number(double value)
    {
        // Whole numbers as integers, others in the fewest digits that read back as the same
        // double: printf, as the browser build's C++ library has no floating-point to_chars.
        char text[32];
        if (value == std::trunc(value) && std::fabs(value) < 1e15) {
            std::snprintf(text, sizeof text, "%.0f", value);
        } else {
            // For 9.75, one digit gives 1e+01 and two give 9.8, neither of which reads back equal;
            // three give 9.75 and the loop stops. Seventeen digits are enough for any finite
            // double. The check must precede the separator's replacement below, since strtod
            // expects the locale's own.
            for (int digits = 1; digits <= 17; ++digits) {
                std::snprintf(text, sizeof text, "%.*g", digits, value);
                if (std::strtod(text, nullptr) == value)
                    break;
            }
        }
        // printf and strtod agree on the locale's separator, which a Qt program sets to the
        // user's; JSON's is always '.'.
        for (char *c = text; *c; ++c)
            if (*c == ',')
                *c = '.';
        out += text;
        m_needComma = true;
    }
    void number(int value) { number(static_cast<double>(value)); }
    void boolean(bool value)
    {
        out += value ? "true" : "false";
        m_needComma = true;
    }
    void null()
    {
        out += "null";
        m_needComma = true;
    }
    // Red 255, green 224, blue 192 becomes "#ffe0c0". An empty optional becomes null, not a
    // string.
    void colour(const std::optional<Rgb> &colour)
    {
        if (!colour)
            return null();
        char text[8];
        std::snprintf(text, sizeof text, "#%02x%02x%02x", colour->red, colour->green, colour->blue);
        string(std::string_view(text));
    }

private:
    // True just after a complete value, false at the start and after a bracket, key or separator.
    bool m_needComma = false;
};

// These words are part of the output format, so changing one changes what readers must match. The
// return after the switch serves values outside the enumerators.
std::string_view kindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
        return "button";
    case ControlKind::TextBox:
        return "textBox";
    case ControlKind::Label:
        return "label";
    case ControlKind::Line:
        return "line";
    case ControlKind::Image:
        return "image";
    }
    return "label";
}

std::string_view fitName(Fit fit)
{
    switch (fit) {
    case Fit::None:
        return "none";
    case Fit::Grow:
        return "grow";
    case Fit::Shrink:
        return "shrink";
    case Fit::Wrap:
        return "wrap";
    }
    return "none";
}

void point(Writer &w, std::string_view name, const PixelPoint &p)
{
    w.key(name);
    w.open('{');
    w.key("x");
    w.number(p.x);
    w.key("y");
    w.number(p.y);
    w.close('}');
}

void control(Writer &w, const ControlPlan &c)
{
    w.open('{');
    w.key("name");
    w.string(c.name);
    w.key("kind");
    w.string(kindName(c.kind));
    w.key("rect");
    w.open('{');
    w.key("left");
    w.number(c.rect.left);
    w.key("top");
    w.number(c.rect.top);
    w.key("width");
    w.number(c.rect.width);
    w.key("height");
    w.number(c.rect.height);
    w.close('}');
    // Only lines carry these two keys; in other controls they are absent, not null.
    if (c.kind == ControlKind::Line) {
        point(w, "from", c.from);
        point(w, "to", c.to);
    }
    w.key("face");
    w.open('{');
    w.key("family");
    w.string(c.face.family);
    w.key("points");
    w.number(c.face.points);
    w.key("pixels");
    w.number(c.face.pixels);
    w.key("weight");
    w.number(c.face.weight);
    w.key("italic");
    w.boolean(c.face.italic);
    w.key("charset");
    w.number(c.face.charset);
    w.close('}');
    w.key("text");
    w.colour(c.text);
    w.key("background");
    w.colour(c.background);
    w.key("fills");
    w.boolean(c.fills);
    w.key("border");
    w.number(c.border);
    w.key("borderColour");
    w.colour(c.borderColour);
    w.key("shownAtStart");
    w.boolean(c.shownAtStart);
    w.key("focusPosition");
    w.number(c.focusPosition);
    w.key("cancel");
    w.boolean(c.cancel);
    w.key("textLimit");
    // The sentinel must not leak out as an ordinary number, so it is tested before the conversion.
    if (c.textLimit == kNoTextLimit)
        w.null();
    else
        w.number(static_cast<double>(c.textLimit));
    w.key("fit");
    w.string(fitName(c.fit));
    w.key("captionGap");
    w.number(c.captionGap);
    w.key("captionRoom");
    w.number(c.captionRoom);
    w.key("caption");
    w.string(c.caption);
    w.key("captionPoints");
    w.number(c.captionPoints);
    w.key("accessibleName");
    w.string(c.accessibleName);
    w.key("labelledBy");
    w.string(c.labelledBy);
    w.key("accessibleDescription");
    w.string(c.accessibleDescription);
    w.key("live");
    w.boolean(c.live);
    w.key("picture");
    w.string(c.picture);
    w.key("clickable");
    // A handler has no JSON form, so only whether one is set is written.
    w.boolean(c.click != nullptr);
    w.close('}');
}

} // namespace

std::string planJson(const WindowPlan &plan)
{
    Writer w;
    // Turns an optional index into plan.controls into that control's name, or null when there is
    // none. The index is not range-checked, so the plan must hold valid ones.
    const auto nameAt = [&](const std::optional<std::size_t> &index) {
        if (index)
            w.string(plan.controls[*index].name);
        else
            w.null();
    };
    w.open('{');
    w.key("name");
    w.string(plan.name);
    w.key("title");
    w.string(plan.title);
    w.key("program");
    w.string(plan.program);
    w.key("pageTitle");
    w.string(plan.pageTitle);
    w.key("dotsPerInch");
    w.number(plan.dotsPerInch);
    w.key("width");
    w.number(plan.width);
    w.key("height");
    w.number(plan.height);
    w.key("background");
    w.colour(plan.background);
    w.key("direction");
    w.string(std::string_view(plan.direction == Direction::LeftToRight ? "ltr" : "rtl"));
    w.key("decimalSeparator");
    // The separator is a single character, viewed in place as a string of length one.
    w.string(std::u16string_view(&plan.decimalSeparator, 1));
    w.key("focusOrder");
    w.open('[');
    // Indexes become names here, so readers can find a control without relying on its array
    // position.
    for (const std::size_t index : plan.focusOrder) {
        w.item();
        w.string(plan.controls[index].name);
    }
    w.close(']');
    w.key("firstFocus");
    nameAt(plan.firstFocus);
    w.key("cancelButton");
    nameAt(plan.cancelButton);
    w.key("texts");
    w.open('{');
    w.key("errorTitle");
    w.string(plan.texts.errorTitle);
    w.key("errorButton");
    w.string(plan.texts.errorButton);
    w.key("errorClose");
    w.string(plan.texts.errorClose);
    w.key("ended");
    w.string(plan.texts.ended);
    w.key("noScript");
    w.string(plan.texts.noScript);
    w.key("noWebAssembly");
    w.string(plan.texts.noWebAssembly);
    w.key("notLoaded");
    w.string(plan.texts.notLoaded);
    w.close('}');
    w.key("characters");
    w.string(plan.characters);
    w.key("controls");
    w.open('[');
    // Controls keep the plan's order, the one its indexes refer to.
    for (const ControlPlan &c : plan.controls) {
        w.item();
        control(w, c);
    }
    w.close(']');
    w.close('}');
    return w.out;
}

} // namespace frame
