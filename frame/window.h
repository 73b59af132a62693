// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace frame {

// Yes/no property values as the window descriptions store them.
enum class YesNo : int { No = 0, Yes = -1 };

class TextBox {
public:
    virtual std::u16string text() const = 0;

protected:
    ~TextBox() = default;
};

class Label {
public:
    virtual void setCaption(std::u16string_view caption) = 0;

protected:
    ~Label() = default;
};

class Image {
public:
    virtual void setVisible(YesNo visible) = 0;

protected:
    ~Image() = default;
};

// What a click handler sees of its window. The window owns its controls for the program's
// life, so the references it hands out need no release. Looking up a control the window
// does not have, or has as another kind, throws RuntimeError ObjectRequired.
class Window {
public:
    virtual TextBox &textBox(std::string_view name) = 0;
    virtual Label &label(std::string_view name) = 0;
    virtual Image &image(std::string_view name) = 0;
    // Ends the program once the handler returns; handlers call it as their last step.
    virtual void end() = 0;
    // The user's decimal separator, which results show; typing accepts '.' and ',' anyway.
    virtual char16_t decimalSeparator() const = 0;

protected:
    ~Window() = default;
};

using ClickHandler = void (*)(Window &form);

} // namespace frame
