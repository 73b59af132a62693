// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/description.h"

#include <QWidget>

#include <memory>
#include <stdexcept>

namespace frame::widgets {

class Image;

// A description that cannot be built: a click bound to a control the window lacks or to one
// that is no button, two controls of one name. Raised when the window is built at start,
// so a mistake never ships as a silently dead button.
class BuildError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A window built from its description. It owns its controls for its whole life.
class FormWindow : public QWidget, public frame::Window {
    Q_OBJECT
public:
    explicit FormWindow(const Form &form);

    frame::TextBox &textBox(std::string_view name) override;
    frame::Label &label(std::string_view name) override;
    frame::Image &image(std::string_view name) override;
    void end() override;

    const Form &description() const { return m_form; }

Q_SIGNALS:
    // A handler asked the program to end; it ends once the handler returns.
    void endRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    template<class Widget>
    Widget &control(std::string_view name);
    QWidget *addControl(const Control &control);
    void bind(const Click &click);

    const Form &m_form;
    bool m_shown = false;
};

} // namespace frame::widgets
