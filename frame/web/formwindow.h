// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/announcements.h"
#include "frame/description.h"
#include "frame/keys.h"
#include "frame/plan.h"
#include "frame/runtimeerror.h"

#include <memory>
#include <string>
#include <vector>

namespace frame::web {

// A window built from its plan as elements of the page (library.js draws them). It owns its
// controls for the program's life. A description that cannot be built throws
// DescriptionError before anything is drawn.
class FormWindow final : public frame::Window {
public:
    explicit FormWindow(const Form &form);
    ~FormWindow();

    frame::TextBox &textBox(std::string_view name) override;
    frame::Label &label(std::string_view name) override;
    frame::Image &image(std::string_view name) override;
    void end() override;
    char16_t decimalSeparator() const override { return m_plan.decimalSeparator; }

    // Puts the window on the page, gives the first control the focus and starts decoding the
    // pictures once the window has painted.
    void show();
    // From the page: a button was clicked; Enter or Esc was pressed, with the focus on the
    // control `focused` (-1: none of the window's); a picture's decode finished.
    void click(int id);
    void press(Key key, bool repeated, int focused);
    void pictureDecoded(int id, bool decoded);

private:
    struct Entry;
    Entry *find(std::string_view name, ControlKind kind);
    void report(const RuntimeError &error);
    // Tells screen readers what was collected since the last time, if anything.
    void announce();

    const Form &m_form;
    std::u16string m_localeSeparator; // the browser's, as the place tells it
    Place m_place;
    WindowPlan m_plan;
    std::vector<std::unique_ptr<Entry>> m_entries; // one a control, in the plan's order
    frame::Announcements m_announcements; // what the command under way did, for screen readers
    bool m_ending = false;
};

} // namespace frame::web
