// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/plan.h"

#include <QImage>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

namespace frame::qt {

// One image of the program's icon as the build compiled it in at this resource path: ready
// pixels made from its XPM source (icon_pixels.py), so no decoder runs at start. Null when
// the data is not such an image.
QImage iconImage(const QString &resource);

class Announcer;

// A window built from the plan of its description (frame/plan.h), made once for Qt's logical
// pixels. It owns its controls for its whole life. A description that cannot be built throws
// DescriptionError.
class FormWindow : public QWidget, public frame::Window {
    Q_OBJECT
public:
    explicit FormWindow(const Form &form);
    ~FormWindow() override;

    const WindowPlan &plan() const { return m_plan; }

    frame::TextBox &textBox(std::string_view name) override;
    frame::Label &label(std::string_view name) override;
    frame::Image &image(std::string_view name) override;
    // The window closes, and endRequested() is emitted, once the handler that asked returns.
    void end() override;
    char16_t decimalSeparator() const override;

Q_SIGNALS:
    // A handler asked the program to end, and has returned; the window is closed.
    void endRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent *event) override;

private:
    template<class Widget>
    Widget &control(std::string_view name);
    QWidget *addControl(const ControlPlan &control);
    double measure(const Face &face, std::u16string_view text) const;
    void run(ClickHandler handler);
    void finishEnd();
    void startDecodes();

    const Form &m_form;
    std::u16string m_localeSeparator;
    Place m_place;
    WindowPlan m_plan;
    std::vector<QWidget *> m_widgets; // as m_plan.controls
    Announcer *m_announcer = nullptr;
    int m_running = 0;     // handlers under way
    bool m_ending = false; // one of them called end()
    bool m_decodesQueued = false;
    std::pair<int, quint64> m_released{}; // the key that last came up, and when
};

} // namespace frame::qt
