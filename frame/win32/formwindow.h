// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/description.h"
#include "frame/keys.h"

#include <windows.h>

#include <oleacc.h>

#include <memory>
#include <vector>

namespace frame::win32 {

class Picture;

// A window built from its description with the native controls: BUTTON, EDIT, STATIC, a
// picture box of our own, and the line drawn on the window itself. A description that
// cannot be built throws DescriptionError.
class FormWindow final : public frame::Window {
public:
    explicit FormWindow(const Form &form);
    ~FormWindow();
    FormWindow(const FormWindow &) = delete;
    FormWindow &operator=(const FormWindow &) = delete;

    // Shows the window, gives the first control the focus and starts decoding pictures.
    void show(int how);
    // Tab, Esc and Enter, as a dialog handles them.
    bool preTranslate(MSG &message);

    struct Entry;
    frame::TextBox &textBox(std::string_view name) override;
    frame::Label &label(std::string_view name) override;
    frame::Image &image(std::string_view name) override;
    void end() override;
    char16_t decimalSeparator() const override { return m_decimalSeparator; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    template<ControlKind kind>
    Entry &control(std::string_view name);
    // How many controls draw characters their font has no glyph for.
    int uncoveredControls() const;
    void create(const Control &control);
    // Names, descriptions and live results for screen readers, once every control exists.
    void describeForScreenReaders();
    void click(Entry &entry);
    // The window's size for its described client area at `dpi`.
    SIZE outerSize(int dpi) const;
    // Every control placed, sized and given its fonts again at `dpi`, the window at `suggested`.
    void rescale(int dpi, const RECT &suggested);
    // Enter or Esc pressed on the window: what the frame's rules say it clicks.
    void press(Key key, bool repeated);

    const Form &m_form;
    HWND m_window = nullptr;
    int m_dpi = 96;
    HBRUSH m_background = nullptr;
    HWND m_focus = nullptr; // the control that gets the focus back when the window does
    char16_t m_decimalSeparator = u'.';
    std::vector<std::unique_ptr<Entry>> m_entries;
    IAccPropServices *m_annotations = nullptr; // null where the system has no annotations
};

} // namespace frame::win32
