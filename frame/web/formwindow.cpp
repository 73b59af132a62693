// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "formwindow.h"

#include "frame/captionfit.h"
#include "frame/check.h"
#include "frame/colours.h"
#include "frame/conversion.h"
#include "frame/dispatch.h"
#include "frame/runtimeerror.h"
#include "library.h"
#include "storedpictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace frame::web {

namespace {

constexpr int kTwipsPerPixel = 15; // at 96 dots per inch; the page's zoom scales CSS pixels

int toPixels(Twips twips)
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

int toRgb(Colour colour)
{
    return static_cast<int>(((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF));
}

// A resolved colour as the page takes it; -1 leaves the page's own.
int colour(std::optional<Colour> resolved)
{
    return resolved ? toRgb(*resolved) : -1;
}

// The CSS font shorthand for a description's font. The page ships the substitutes of the
// named faces as web fonts and always uses them, so it looks the same everywhere.
std::string cssFont(const Font &described)
{
    const Font font = substituted(described);
    char size[32];
    std::snprintf(size, sizeof size, "%gpt", font.points);
    return std::string(font.italic ? "italic " : "") + std::to_string(font.weight) + ' ' + size + " \"" +
           std::string(font.face.begin(), font.face.end()) + "\", sans-serif"; // face names are ASCII
}

// The browser language's decimal separator, when results can show it.
char16_t browserSeparator()
{
    const char16_t separator = frame_web_decimalSeparator();
    return resultSeparator(std::u16string_view(&separator, separator ? 1 : 0));
}

} // namespace

struct FormWindow::Entry final : frame::TextBox, frame::Label, frame::Image {
    const Control *control = nullptr;
    frame::Announcements *announcements = nullptr;
    int id = -1;
    ClickHandler click = nullptr;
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
        setText(caption);
        fitCaption();
        // A result label's new value is told to screen readers with what it is.
        if (!control->accessibleDescription.empty())
            announcements->caption(control->accessibleDescription, caption);
    }

    void setText(std::u16string_view caption)
    {
        frame_web_setText(id, caption.data(), static_cast<int>(caption.size()));
    }

    // Measuring lays the page out: done for every label at once, the page is laid out once.
    void fitCaption()
    {
        if (control->kind != ControlKind::Label || control->label.autoSize || !control->font)
            return;
        const double points =
            captionPointSize(control->font->points, frame_web_captionRoom(id),
                             [this](double size) { return frame_web_captionWidth(id, size); });
        frame_web_setFontSize(id, points);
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
            announcements->visibility(control->accessibleName, wanted);
    }
};

FormWindow::FormWindow(const Form &form) : m_form(form), m_decimalSeparator(browserSeparator())
{
    requireBuildable(form);
    for (const Control &control : form.controls) {
        auto entry = std::make_unique<Entry>();
        entry->control = &control;
        entry->announcements = &m_announcements;
        m_entries.push_back(std::move(entry));
    }
    for (const Click &click : form.clicks)
        find(click.control, ControlKind::Button)->click = click.handler;

    frame_web_form(form.caption.data(), static_cast<int>(form.caption.size()), toPixels(form.clientWidth),
                   toPixels(form.clientHeight), colour(windowBackground(form)),
                   kWindowDirection == Direction::RightToLeft);
    const std::string defaultFont = cssFont(kDefaultFont);
    for (const auto &entry : m_entries) {
        const Control &control = *entry->control;
        // A line goes from one end point to the other, rounded as a box's corners are.
        const Rect r = control.kind == ControlKind::Line
                           ? Rect{control.from.x, control.from.y, control.to.x - control.from.x,
                                  control.to.y - control.from.y}
                           : control.position;
        const LabelStyle &style = control.label;
        const std::string font = control.font ? cssFont(*control.font) : defaultFont;
        const std::string name(control.name);
        const ControlColours colours = controlColours(form, control);
        // A transparent label leaves its window's colour showing rather than painting it.
        const bool fills = control.kind == ControlKind::TextBox || style.background;
        entry->id = frame_web_add(static_cast<int>(control.kind), name.c_str(), toPixels(r.left),
                                  toPixels(r.top), toPixels(r.left + r.width) - toPixels(r.left),
                                  toPixels(r.top + r.height) - toPixels(r.top), font.c_str(),
                                  colour(colours.text), fills ? colour(colours.background) : -1, style.border,
                                  colour(colours.border), style.autoSize);
        if (control.kind == ControlKind::Image) {
            const std::span<const unsigned char> bytes = storedPicture(control.picture);
            frame_web_setPicture(entry->id, bytes.data(), static_cast<int>(bytes.size()));
            entry->picture = Entry::Picture::Decoding;
        }
        if (control.kind != ControlKind::Line && control.kind != ControlKind::Image)
            entry->setText(control.caption);
    }
    for (const auto &entry : m_entries)
        entry->fitCaption();
    // Buddies name other controls, so they are resolved once all exist.
    for (const auto &entry : m_entries) {
        const Control &control = *entry->control;
        const Entry *buddy = control.buddy.empty() ? nullptr : find(control.buddy, ControlKind::Label);
        if (buddy || !control.accessibleName.empty() || !control.accessibleDescription.empty())
            frame_web_setAccessible(
                entry->id, control.accessibleName.data(), static_cast<int>(control.accessibleName.size()),
                control.accessibleDescription.data(), static_cast<int>(control.accessibleDescription.size()),
                buddy ? buddy->id : -1);
    }

    std::vector<const Entry *> focusable;
    for (const auto &entry : m_entries)
        if (entry->control->kind == ControlKind::Button || entry->control->kind == ControlKind::TextBox)
            focusable.push_back(entry.get());
    std::stable_sort(focusable.begin(), focusable.end(), [](const Entry *a, const Entry *b) {
        return a->control->tabIndex.value_or(0) < b->control->tabIndex.value_or(0);
    });
    for (const Entry *entry : focusable)
        frame_web_addToTabOrder(entry->id);
}

FormWindow::~FormWindow() = default;

FormWindow::Entry *FormWindow::find(std::string_view name, ControlKind kind)
{
    for (const auto &entry : m_entries)
        if (entry->control->name == name && entry->control->kind == kind)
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
    frame_web_showError(m_form.program.data(), static_cast<int>(m_form.program.size()), text.data(),
                        static_cast<int>(text.size()));
}

void FormWindow::click(int id)
{
    if (m_ending || id < 0 || id >= static_cast<int>(m_entries.size()) || !m_entries[id]->click)
        return;
    // The error dialog does not wait: the page keeps clicks away from the window while it is
    // open.
    dispatch(m_entries[id]->click, *this, [this](const RuntimeError &error) { report(error); });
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
    const KeyPress pressed{key, repeated, ours ? m_entries[focused]->control->name : std::string_view()};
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
        m_announcements.visibility(entry.control->accessibleName, true);
        announce();
        return;
    }
    entry.wanted = false;
    report(RuntimeError(RuntimeError::Kind::InvalidPicture));
}

} // namespace frame::web
