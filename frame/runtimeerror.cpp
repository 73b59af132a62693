// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtimeerror.h"

#include <algorithm>

namespace frame {

namespace {

const ErrorKind &entry(RuntimeError::Kind kind)
{
    // Every Kind has its row: the tests go through all of them.
    return *std::find_if(std::begin(kErrorKinds), std::end(kErrorKinds),
                         [kind](const ErrorKind &e) { return e.kind == kind; });
}

} // namespace

std::u16string RuntimeError::message() const
{
    return std::u16string(entry(m_kind).message);
}

const char *RuntimeError::what() const noexcept
{
    return entry(m_kind).what;
}

std::u16string errorReport(const RuntimeError &error)
{
    const std::string number = std::to_string(error.number());
    return u"Ошибка выполнения '" + std::u16string(number.begin(), number.end()) + u"':\n\n" +
           error.message();
}

} // namespace frame
