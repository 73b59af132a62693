// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every widget test of a window shares: the window built from its description and
// shown, its run-time errors recorded instead of shown in a box, the pixels the description's
// twips come to, and the check that a command gave its value or its run-time error.

#include "frame/description.h"
#include "frame/qt/dispatcher.h"
#include "frame/qt/formwindow.h"

#include <QApplication>
#include <QList>
#include <QRect>
#include <QTest>

#include <memory>

namespace formtest {

// The description's twips as a 96-DPI screen shows them: 15 twips a pixel, cut down.
inline QRect pixels(const QRect &twips)
{
    return {twips.x() / 15, twips.y() / 15, twips.width() / 15, twips.height() / 15};
}

// A test class derives from it and calls open() in init() and close() in cleanup().
class FormFixture {
protected:
    void open(const frame::Form &form)
    {
        m_reports.clear();
        m_sink = std::make_unique<frame::qt::ScopedErrorSink>(
            [this](const frame::qt::ErrorReport &report, QWidget *) { m_reports.append(report); });
        m_window = std::make_unique<frame::qt::FormWindow>(form);
        m_window->show();
        QApplication::setActiveWindow(m_window.get());
    }

    void close()
    {
        m_window.reset();
        m_sink.reset();
    }

    // `caption` is `expected` and nothing was reported, or, for a run-time error, it was
    // reported `times` times with that number (and the caller expects the caption kept).
    void compareOutcome(const QString &caption, const QString &expected, int error, qsizetype times = 1)
    {
        QCOMPARE(caption, expected);
        QCOMPARE(m_reports.size(), error ? times : 0);
        for (const frame::qt::ErrorReport &report : std::as_const(m_reports))
            QCOMPARE(report.number, error);
    }

    std::unique_ptr<frame::qt::FormWindow> m_window;
    QList<frame::qt::ErrorReport> m_reports;

private:
    std::unique_ptr<frame::qt::ScopedErrorSink> m_sink;
};

} // namespace formtest
