// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include "frame/dispatch.h"
#include "frame/planjson.h"
#include "frame/runtimeerror.h"
#include "library.h"
#include "storedpictures.h"

#include <string>

namespace frame::web {

namespace {

// The browser language's decimal separator, if it is one character.
std::u16string browserSeparator()
{
    const char16_t separator = frame_web_decimalSeparator();
    return separator ? std::u16string(1, separator) : std::u16string();
}

// The page draws in CSS pixels, in the faces it ships: it has none of the described ones.
// Text is measured on the page, once its faces are loaded (prerun.js).
Place browserPlace(std::u16string_view localeSeparator)
{
    Place place;
    place.dotsPerInch = kBaseDotsPerInch;
    place.measure = [](const Face &face, std::u16string_view text) {
        return frame_web_measure(face.family.data(), static_cast<int>(face.family.size()), face.pixels,
                                 face.weight, face.italic, text.data(), static_cast<int>(text.size()));
    };
    place.localeSeparator = localeSeparator;
    place.hasTheme = false;
    return place;
}

} // namespace

struct FormWindow::Entry final : frame::TextBox, frame::Label, frame::Image {
    const ControlPlan *plan = nullptr;
    const Place *place = nullptr;
    frame::Announcements *announcements = nullptr;
    int id = -1;
    enum class Picture { None, Decoding, Decoded, Failed } picture = Picture::None;
    bool wanted = false; // shown by a command before its picture was decoded

    std::u16string text() const override
    {
        std::u16string text(static_cast<std::size_t>(frame_web_textLength(id)), u'\0');
        frame_web_copyText(id, text.data(), static_cast<int>(text.size()));
        return text;
    }

    void setCaption(std::u16string_view caption) override
    {
        frame_web_setCaption(id, caption.data(), static_cast<int>(caption.size()),
                             fittedPoints(*plan, caption, *place));
        // A result label's new value is told to screen readers with what it is.
        if (!plan->accessibleDescription.empty())
            announcements->caption(plan->accessibleDescription, caption);
    }

    void setVisible(frame::YesNo visible) override
    {
        wanted = visible != frame::YesNo::No;
        if (wanted && picture == Picture::Failed) {
            wanted = false;
            throw RuntimeError(RuntimeError::Kind::InvalidPicture);
        }
        frame_web_setVisible(id, wanted && picture == Picture::Decoded);
        // A picture still decoding is said to be shown once it is.
        if (!wanted || picture == Picture::Decoded)
            announcements->visibility(plan->accessibleName, wanted);
    }
};

FormWindow::FormWindow(const Form &form)
    : m_form(form), m_localeSeparator(browserSeparator()), m_place(browserPlace(m_localeSeparator)),
      m_plan(planWindow(form, m_place))
{
    frame_web_build(planJson(m_plan).c_str());
    for (const ControlPlan &control : m_plan.controls) {
        auto entry = std::make_unique<Entry>();
        entry->plan = &control;
        entry->place = &m_place;
        entry->announcements = &m_announcements;
        entry->id = static_cast<int>(m_entries.size());
        if (control.kind == ControlKind::Image) {
            const std::span<const unsigned char> bytes = storedPicture(control.picture);
            frame_web_setPicture(entry->id, bytes.data(), static_cast<int>(bytes.size()));
            entry->picture = Entry::Picture::Decoding;
        }
        m_entries.push_back(std::move(entry));
    }
}

FormWindow::~FormWindow() = default;

FormWindow::Entry *FormWindow::find(std::string_view name, ControlKind kind)
{
    for (const auto &entry : m_entries)
        if (entry->plan->name == name && entry->plan->kind == kind)
            return entry.get();
    return nullptr;
}

frame::TextBox &FormWindow::textBox(std::string_view name)
{
    if (Entry *entry = find(name, ControlKind::TextBox))
        return *entry;
    throw RuntimeError(RuntimeError::Kind::ObjectRequired);
}

frame::Label &FormWindow::label(std::string_view name)
{
    if (Entry *entry = find(name, ControlKind::Label))
        return *entry;
    throw RuntimeError(RuntimeError::Kind::ObjectRequired);
}

frame::Image &FormWindow::image(std::string_view name)
{
    if (Entry *entry = find(name, ControlKind::Image))
        return *entry;
    throw RuntimeError(RuntimeError::Kind::ObjectRequired);
}

// The page ends once the handler has returned: what the handler still does after this (it
// may read a control) finds the window whole.
void FormWindow::end()
{
    m_ending = true;
}

void FormWindow::show()
{
    frame_web_show();
}

void FormWindow::report(const RuntimeError &error)
{
    const std::u16string text = errorReport(error);
    frame_web_showError(text.data(), static_cast<int>(text.size()));
}

void FormWindow::click(int id)
{
    if (m_ending || id < 0 || id >= static_cast<int>(m_entries.size()) || !m_entries[id]->plan->click)
        return;
    // The error dialog does not wait: the page keeps clicks away from the window while it is
    // open.
    dispatch(m_entries[id]->plan->click, *this, [this](const RuntimeError &error) { report(error); });
    if (m_ending) {
        frame_web_end();
        return;
    }
    announce();
}

void FormWindow::announce()
{
    const std::u16string message = m_announcements.take();
    if (!message.empty())
        frame_web_announce(message.data(), static_cast<int>(message.size()));
}

void FormWindow::press(Key key, bool repeated, int focused)
{
    const bool ours = focused >= 0 && focused < static_cast<int>(m_entries.size());
    const KeyPress pressed{key, repeated, ours ? m_entries[focused]->plan->name : std::string_view()};
    if (const Control *button = clickedBy(m_form, pressed))
        click(find(button->name, ControlKind::Button)->id);
}

void FormWindow::pictureDecoded(int id, bool decoded)
{
    Entry &entry = *m_entries.at(id);
    entry.picture = decoded ? Entry::Picture::Decoded : Entry::Picture::Failed;
    if (!entry.wanted)
        return;
    // A command showed it while it was decoding: it appears now, or the error comes now.
    if (decoded) {
        frame_web_setVisible(entry.id, true);
        m_announcements.visibility(entry.plan->accessibleName, true);
        announce();
        return;
    }
    entry.wanted = false;
    report(RuntimeError(RuntimeError::Kind::InvalidPicture));
}

} // namespace frame::web
