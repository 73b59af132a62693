// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dispatcher.h"

#include "frame/dispatch.h"
#include "units.h"

#include <QMessageBox>

namespace frame::qt {

namespace {

void showMessageBox(const ErrorReport &report, QWidget *window)
{
    QMessageBox box(QMessageBox::Critical, report.title, report.text, QMessageBox::Ok, window);
    box.exec();
}

ErrorSink &currentSink()
{
    static ErrorSink sink = showMessageBox;
    return sink;
}

} // namespace

void dispatch(ClickHandler handler, Window &form, QWidget *owner, const QString &program)
{
    frame::dispatch(handler, form, [owner, &program](const RuntimeError &error) {
        currentSink()({program, toQString(errorReport(error)), error.number()}, owner);
    });
}

ScopedErrorSink::ScopedErrorSink(ErrorSink sink) : m_previous(std::exchange(currentSink(), std::move(sink)))
{}

ScopedErrorSink::~ScopedErrorSink()
{
    currentSink() = std::move(m_previous);
}

} // namespace frame::qt
