// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/description.h"

#include <QImage>
#include <QWidget>

#include <utility>

namespace frame::qt {

// One image of the program's icon as the build compiled it in at this resource path: ready
// pixels made from its XPM source (icon_pixels.py), so no decoder runs at start. Null when
// the data is not such an image.
QImage iconImage(const QString &resource);

class Announcer;

// A window built from its description. It owns its controls for its whole life. A
// description that cannot be built throws DescriptionError.
class FormWindow : public QWidget, public frame::Window {
    Q_OBJECT
public:
    explicit FormWindow(const Form &form);

    frame::TextBox &textBox(std::string_view name) override;
    frame::Label &label(std::string_view name) override;
    frame::Image &image(std::string_view name) override;
    void end() override;
    char16_t decimalSeparator() const override;

Q_SIGNALS:
    // A handler asked the program to end; it ends once the handler returns.
    void endRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    template<class Widget>
    Widget &control(std::string_view name);
    QWidget *addControl(const Control &control);
    void startDecodes();

    const Form &m_form;
    Announcer *m_announcer = nullptr;
    bool m_decodesQueued = false;
    std::pair<int, quint64> m_released{}; // the key that last came up, and when
};

} // namespace frame::qt
