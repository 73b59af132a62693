// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace frame {

// The one error the frame raises inside a click handler. It ends the handler at the failing
// step; the dispatcher reports it and the program goes on.
class RuntimeError : public std::exception {
public:
    // The numbers are the ones users of this kind of run time know from its error messages;
    // kErrorKinds below says what each is called.
    enum class Kind {
        InvalidCall = 5,
        Overflow = 6,
        DivisionByZero = 11,
        ObjectRequired = 424, // a control the window does not have
        InvalidPicture = 481,
    };

    explicit RuntimeError(Kind kind) : m_kind(kind) {}

    Kind kind() const noexcept { return m_kind; }
    int number() const noexcept { return static_cast<int>(m_kind); }
    std::u16string message() const;
    const char *what() const noexcept override;

private:
    Kind m_kind;
};

struct ErrorKind {
    RuntimeError::Kind kind;
    std::u16string_view message; // what the user is told
    const char *what;            // for logs and test output
};

// clang-format off
inline constexpr ErrorKind kErrorKinds[] = {
    {RuntimeError::Kind::InvalidCall,    u"Недопустимый вызов процедуры или аргумент", "invalid procedure call or argument"},
    {RuntimeError::Kind::Overflow,       u"Переполнение",                               "overflow"},
    {RuntimeError::Kind::DivisionByZero, u"Деление на ноль",                            "division by zero"},
    {RuntimeError::Kind::ObjectRequired, u"Требуется объект",                           "object required"},
    {RuntimeError::Kind::InvalidPicture, u"Недопустимый рисунок",                       "invalid picture"},
};
// clang-format on

// What the message box of an untrapped error says: "Ошибка выполнения 'N':", a blank line,
// the message. Every window layer shows this text, titled with the program's name.
std::u16string errorReport(const RuntimeError &error);

} // namespace frame
