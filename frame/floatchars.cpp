// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "floatchars.h"

// Only built where the C++ library has no floating-point to_chars/from_chars.
#if !FRAME_STD_FLOAT_CHARCONV

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace frame {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The end of the longest prefix that is a number in from_chars' general format.
const char *numberEnd(const char *first, const char *last)
{
    const char *p = first;
    if (p < last && *p == '-')
        ++p;
    const char *digits = p;
    while (p < last && isDigit(*p))
        ++p;
    bool any = p > digits;
    if (p < last && *p == '.') {
        const char *fraction = ++p;
        while (p < last && isDigit(*p))
            ++p;
        any = any || p > fraction;
    }
    if (!any)
        return first;
    if (p < last && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        if (q < last && (*q == '+' || *q == '-'))
            ++q;
        const char *exponent = q;
        while (q < last && isDigit(*q))
            ++q;
        if (q > exponent)
            p = q;
    }
    return p;
}

} // namespace

std::to_chars_result toChars(char *first, char *last, double value, std::chars_format format, int precision)
{
    const char *pattern = format == std::chars_format::fixed ? "%.*f" : "%.*e";
    const int length = std::snprintf(nullptr, 0, pattern, precision, value);
    if (length < 0 || length > last - first)
        return {last, std::errc::value_too_large};
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), pattern, precision, value);
    std::memcpy(first, text.data(), static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

std::from_chars_result fromChars(const char *first, const char *last, double &value)
{
    const char *end = numberEnd(first, last);
    if (end == first)
        return {first, std::errc::invalid_argument};
    // strtod reads a terminated string and also takes forms from_chars refuses, so it is given
    // exactly the number found above.
    const std::string number(first, end);
    errno = 0;
    const double result = std::strtod(number.c_str(), nullptr);
    const bool underflowToZero = result == 0.0 && errno == ERANGE;
    if (std::isinf(result) || underflowToZero)
        return {end, std::errc::result_out_of_range};
    value = result;
    return {end, std::errc()};
}

} // namespace frame

#endif
