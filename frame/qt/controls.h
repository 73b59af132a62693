// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/announcements.h"
#include "frame/plan.h"
#include "frame/window.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <future>

namespace frame::qt {

// A push button that wraps a caption too wide for it onto centred lines. Space clicks it as
// Qt's do; Enter is the window's (frame/keys.h).
class Button : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    // Whether the caption needs more than one line at the current font and size. Decided
    // once for a caption, font and width, not on every paint.
    bool isWrapped() const;
    // Where the caption's text lands, wrapped or not.
    QRect captionBounds() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect captionRect() const;
    QRect wrappedCaptionRect() const;

    // What the last wrap decision was made for, and what it was.
    struct WrapDecision {
        QString caption;
        QFont font;
        int room = -1;
        bool wrapped = false;
    };
    mutable WrapDecision m_wrap;
};

class TextBox : public QLineEdit, public frame::TextBox {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;
    std::u16string text() const override;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

// A label drawn as its plan says: one that takes its caption's size, or one of fixed size
// that draws its caption on one line, at the size the plan fits it to (frame/plan.h).
// Screen readers get the whole caption either way.
class Label : public QLabel, public frame::Label {
    Q_OBJECT
public:
    // `plan` and `place` outlive the label: its window holds them.
    Label(const ControlPlan &plan, const Place &place, QWidget *parent);
    // A command's caption, drawn at the size the plan fits it to and told to screen readers
    // where the plan says so.
    void setCaption(std::u16string_view caption) override;
    // The font the plan gives; the caption is drawn in it, or in a smaller size of it.
    QFont describedFont() const;
    bool isAutoSize() const { return m_plan.fit == Fit::Grow; }
    // The width a fixed-size label has for its caption, inside the frame and the gaps.
    int captionWidth() const { return m_plan.captionRoom; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showCaption(std::u16string_view caption, double points);

    const ControlPlan &m_plan;
    const Place &m_place;
    QColor m_borderColour; // invalid: the frame as the style draws it
};

// Tells screen readers what a command did (frame/announcements.h). Orca, like other screen
// readers, speaks a notification when it is shown, wherever the focus is; so the announcer
// is one, named by its last message. It takes no room and draws nothing.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget *parent);
    frame::Announcements &pending() { return m_pending; }
    // Says what was collected since the last time, if anything.
    void announce();
    QString message() const { return m_message; }

private:
    frame::Announcements m_pending;
    QString m_message;
};

// A straight line between two points of the client area; the window clips it at its edge.
class Line : public QWidget {
    Q_OBJECT
public:
    Line(QPoint from, QPoint to, QWidget *parent);
    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from;
    QPoint m_to;
};

// A box that shows its stored picture stretched to fill it. The picture is decoded in the
// background, straight to the box's device-pixel size, once startDecode() is called; a
// show that comes earlier waits for that decode.
class Image : public QWidget, public frame::Image {
    Q_OBJECT
public:
    // `plan` outlives the box: its window holds it.
    Image(const ControlPlan &plan, QWidget *parent);
    ~Image() override;

    using QWidget::setVisible;
    // Throws RuntimeError InvalidPicture, and stays hidden, when the picture does not decode.
    void setVisible(frame::YesNo visible) override;
    void startDecode();
    // The decoded picture as painted, at the box's device-pixel size (null when it does not
    // decode); waits for a decode under way.
    const QImage &picture();
    QString resource() const { return m_resource; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize targetSize() const;
    bool decodePicture();

    const ControlPlan &m_plan;
    QString m_resource;
    std::future<QImage> m_decoding;
    QImage m_picture;
};

} // namespace frame::qt
