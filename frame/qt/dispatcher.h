// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "frame/plan.h"
#include "frame/window.h"

#include <QString>

#include <functional>

class QWidget;

namespace frame::qt {

// A run-time error as the user is told of it.
struct ErrorReport {
    QString title; // the program's name
    QString text;  // "Ошибка выполнения 'N':", a blank line, the message
    int number = 0;
    QString close; // what a screen reader calls the close button of a title bar the box draws itself
};

using ErrorSink = std::function<void(const ErrorReport &report, QWidget *window)>;

// Runs one click handler. A run-time error it raises ends the handler at the failing step
// and is reported through the error sink, over `owner`, in the frame's `texts`; the program
// goes on. While the report is open, clicks on the window are refused (frame::dispatch).
void dispatch(ClickHandler handler, Window &form, QWidget *owner, const FrameTexts &texts);

// Replaces the message box with `sink` (tests record the reports) for this object's life.
class ScopedErrorSink {
public:
    explicit ScopedErrorSink(ErrorSink sink);
    ~ScopedErrorSink();
    ScopedErrorSink(const ScopedErrorSink &) = delete;
    ScopedErrorSink &operator=(const ScopedErrorSink &) = delete;

private:
    ErrorSink m_previous;
};

} // namespace frame::qt
