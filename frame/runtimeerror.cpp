// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtimeerror.h"

namespace frame {

std::u16string RuntimeError::message() const
{
    switch (m_kind) {
    case Kind::InvalidCall:
        return u"Недопустимый вызов процедуры или аргумент";
    case Kind::Overflow:
        return u"Переполнение";
    case Kind::DivisionByZero:
        return u"Деление на ноль";
    case Kind::InvalidPicture:
        return u"Недопустимый рисунок";
    case Kind::ObjectRequired:
        return u"Требуется объект";
    }
    return u"Ошибка";
}

const char *RuntimeError::what() const noexcept
{
    switch (m_kind) {
    case Kind::InvalidCall:
        return "invalid procedure call or argument";
    case Kind::Overflow:
        return "overflow";
    case Kind::DivisionByZero:
        return "division by zero";
    case Kind::InvalidPicture:
        return "invalid picture";
    case Kind::ObjectRequired:
        return "object required";
    }
    return "run-time error";
}

} // namespace frame
