// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/announcements.h"
#include "frame/description.h"
#include "frame/keys.h"
#include "frame/plan.h"

#include <windows.h>

#include <oleacc.h>

#include <memory>
#include <string>
#include <vector>

namespace frame::win32 {

class Picture;
class Fonts;

// A window built from its plan (frame/plan.h) with the native controls: BUTTON, EDIT, STATIC,
// a picture box of our own, and the line drawn on the window itself. A description that
// cannot be built throws DescriptionError.
class FormWindow final : public frame::Window {
public:
    explicit FormWindow(const Form &form);
    ~FormWindow();
    FormWindow(const FormWindow &) = delete;
    FormWindow &operator=(const FormWindow &) = delete;

    // Shows the window and gives the plan's first control the focus; once the thread has waited
    // for messages, starts decoding pictures and puts the annotations for screen readers on the
    // controls.
    void show(int how);
    // Tab, Esc and Enter, as a dialog handles them.
    bool preTranslate(MSG &message);

    struct Entry;
    frame::TextBox &textBox(std::string_view name) override;
    frame::Label &label(std::string_view name) override;
    frame::Image &image(std::string_view name) override;
    void end() override;
    char16_t decimalSeparator() const override { return m_plan.decimalSeparator; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    template<ControlKind kind>
    Entry &control(std::string_view name);
    // How many controls draw characters their font has no glyph for: answered to the tests'
    // registered message "FrameUncoveredControls" (formwindow.cpp), the window's one test seam.
    int uncoveredControls() const;
    // The facts of this window's place at `dpi`, which the plan is made from. Its captions are
    // measured on `measuring` in the window's fonts, or else each on a screen DC of its own in a
    // font made for it: a caption set later is fitted at sizes no control keeps.
    Place place(int dpi, HDC measuring = nullptr) const;
    void create(std::size_t index);
    // Tab's order and buddies named, once every control exists.
    void arrange();
    // The announcer made, pictures' decodes started and the annotations put on, once: what the
    // first frame does not need.
    void afterFirstFrame();
    // What a result is, and that the announcer is live, for screen readers.
    void annotate();
    void click(Entry &entry);
    // The window's size for its planned client area at `dpi`.
    SIZE outerSize(int dpi) const;
    // Planned again at `dpi`, every control laid out from the new plan, the window at `suggested`.
    void rescale(int dpi, const RECT &suggested);
    void eraseBackground(HDC dc) const;
    // The plan's lines, drawn on the window itself.
    void drawLines(HDC dc) const;
    // The window and every control drawn off the screen and put on it in one piece: under Wine
    // each paint reaches the screen as it ends, and the window would first show black where its
    // controls are still to paint.
    void drawWhole();
    // One control as it paints itself, frame included, at its place in `dc`.
    void printControl(HWND child, HDC dc);
    // Enter or Esc pressed on the window: what the frame's rules say it clicks.
    void press(Key key, bool repeated);
    // What the last command did, told to screen readers as one live-region change.
    void announce();

    const Form &m_form;
    std::u16string m_localeSeparator;
    WindowPlan m_plan;
    HWND m_window = nullptr;
    HWND m_announcer = nullptr; // never seen nor focused: its text is what is told
    HBRUSH m_background = nullptr;
    std::unique_ptr<Fonts> m_fonts; // the controls' and the plans' measures
    HWND m_focus = nullptr; // the control that gets the focus back when the window does
    bool m_ending = false;  // end() was called: the window goes once the handler returns
    bool m_drawnWhole = false; // the window's first erase on the screen drew all of it
    bool m_afterFirstFrame = false; // afterFirstFrame() has run
    std::vector<std::unique_ptr<Entry>> m_entries; // in the plan's order
    Announcements m_announcements;
    IAccPropServices *m_annotations = nullptr; // null where the system has no annotations
    bool m_inApartment = false; // annotate() entered the thread's apartment
};

} // namespace frame::win32
