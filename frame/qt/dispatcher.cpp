// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dispatcher.h"

#include "frame/dispatch.h"
#include "units.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>

namespace frame::qt {

namespace {

// On Wayland Qt 6.4 draws every window's title bar itself, always with minimise and maximise
// buttons, and a minimised box would leave its blocked window with no way back where there is no
// task bar. There the box goes without Qt's frame and has this title bar: its title, dragging it
// moves the box, and a close button.
class TitleBar : public QWidget {
public:
    static constexpr int kHeight = 30;

    TitleBar(QWidget *box, const QString &closeName) : QWidget(box), m_close(new QToolButton(this))
    {
        m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
        m_close->setAutoRaise(true);
        m_close->setFocusPolicy(Qt::NoFocus);
        m_close->setAccessibleName(closeName);
        connect(m_close, &QToolButton::clicked, box, &QWidget::close);
        box->setContentsMargins(0, kHeight, 0, 0);
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            setGeometry(0, 0, parentWidget()->width(), kHeight);
            m_close->setGeometry(width() - kHeight, 0, kHeight, kHeight);
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Window).darker(110));
        painter.drawText(rect(), Qt::AlignCenter, window()->windowTitle());
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && window()->windowHandle())
            window()->windowHandle()->startSystemMove();
    }

private:
    QToolButton *m_close;
};

void showMessageBox(const ErrorReport &report, QWidget *window)
{
    QMessageBox box(QMessageBox::Critical, report.title, report.text, QMessageBox::Ok, window);
    if (QGuiApplication::platformName() == QLatin1String("wayland")) {
        box.setWindowFlag(Qt::FramelessWindowHint);
        new TitleBar(&box, report.close);
    }
    box.exec();
}

ErrorSink &currentSink()
{
    static ErrorSink sink = showMessageBox;
    return sink;
}

} // namespace

void dispatch(ClickHandler handler, Window &form, QWidget *owner, const FrameTexts &texts)
{
    frame::dispatch(handler, form, [owner, &texts](const RuntimeError &error) {
        currentSink()({toQString(texts.errorTitle), toQString(errorReport(error)), error.number(),
                       toQString(texts.errorClose)},
                      owner);
    });
}

ScopedErrorSink::ScopedErrorSink(ErrorSink sink) : m_previous(std::exchange(currentSink(), std::move(sink)))
{}

ScopedErrorSink::~ScopedErrorSink()
{
    currentSink() = std::move(m_previous);
}

} // namespace frame::qt
