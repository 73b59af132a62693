// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>

namespace frame {

// The one error the frame raises inside a click handler. It ends the handler at the failing
// step; the dispatcher reports it and the program goes on.
class RuntimeError : public std::exception {
public:
    // The numbers are the ones users of this kind of run time know from its error messages.
    enum class Kind {
        InvalidCall = 5, // "Недопустимый вызов процедуры или аргумент"
        Overflow = 6,    // "Переполнение"
        DivisionByZero = 11,  // "Деление на ноль"
        InvalidPicture = 481, // "Недопустимый рисунок"
        ObjectRequired = 424, // "Требуется объект": a control the window does not have
    };

    explicit RuntimeError(Kind kind) : m_kind(kind) {}

    Kind kind() const noexcept { return m_kind; }
    int number() const noexcept { return static_cast<int>(m_kind); }
    std::u16string message() const;
    const char *what() const noexcept override;

private:
    Kind m_kind;
};

} // namespace frame
