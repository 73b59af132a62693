// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "dispatcher.h"

#include "frame/dispatch.h"
#include "units.h"

#include <QMessageBox>

namespace frame::widgets {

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
        ErrorReport report;
        report.title = program;
        report.text =
            QStringLiteral("Ошибка выполнения '%1':\n\n").arg(error.number()) + toQString(error.message());
        report.number = error.number();
        currentSink()(report, owner);
    });
}

ScopedErrorSink::ScopedErrorSink(ErrorSink sink) : m_previous(std::exchange(currentSink(), std::move(sink)))
{}

ScopedErrorSink::~ScopedErrorSink()
{
    currentSink() = std::move(m_previous);
}

} // namespace frame::widgets
