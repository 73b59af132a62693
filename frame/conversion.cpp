// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion.h"

#include "floatchars.h"
#include "runtimeerror.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace frame {

namespace {

// Decimal exponents past these bounds decide the result without parsing: 10^310 is beyond
// the largest double and 10^-330 below half the smallest subnormal.
constexpr std::int64_t kOverflowExponent = 310;
constexpr std::int64_t kUnderflowExponent = -330;
// The exponent a person types saturates here, far beyond both bounds, so reading
// "1e99999999999999999999" cannot overflow an integer.
constexpr std::int64_t kExponentCap = 1'000'000'000;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isInnerSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u00A0' || c == u'\u202F';
}

bool isLeadingSpace(char16_t c)
{
    return isInnerSpace(c) || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == u'\u2007';
}

} // namespace

double textToNumber(std::u16string_view text)
{
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && isLeadingSpace(text[i]))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-' || text[i] == u'\u2212')) {
        negative = text[i] != u'+';
        ++i;
    }

    // The mantissa as significant digits times 10^scale.
    std::string significant;
    bool sticky = false;
    bool sawDigit = false;
    bool sawSeparator = false;
    std::int64_t scale = 0;
    while (i < n) {
        const char16_t c = text[i];
        if (isDigit(c)) {
            sawDigit = true;
            const bool leadingZero = significant.empty() && c == u'0';
            if (!leadingZero && significant.size() < kMaxSignificantDigits) {
                significant.push_back(static_cast<char>(c));
                if (sawSeparator)
                    --scale;
            } else if (leadingZero) {
                if (sawSeparator)
                    --scale;
            } else {
                sticky = sticky || c != u'0';
                if (!sawSeparator)
                    ++scale;
            }
            ++i;
        } else if (isDecimalSeparator(c) && !sawSeparator) {
            sawSeparator = true;
            ++i;
        } else if (isInnerSpace(c)) {
            // Spaces only count as part of the number when more of the mantissa follows.
            std::size_t j = i;
            while (j < n && isInnerSpace(text[j]))
                ++j;
            if (j < n && (isDigit(text[j]) || (isDecimalSeparator(text[j]) && !sawSeparator)))
                i = j;
            else
                break;
        } else {
            break;
        }
    }
    if (!sawDigit)
        return 0.0;

    std::int64_t exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-' || text[j] == u'\u2212')) {
            negativeExponent = text[j] != u'+';
            ++j;
        }
        while (j < n && isDigit(text[j])) {
            exponent = std::min(exponent * 10 + (text[j] - u'0'), kExponentCap);
            ++j;
        }
        if (negativeExponent)
            exponent = -exponent;
    }

    const double zero = negative ? -0.0 : 0.0;
    if (significant.empty())
        return zero;

    // Value = 0.<significant> x 10^leading.
    const std::int64_t leading = scale + static_cast<std::int64_t>(significant.size()) + exponent;
    if (leading > kOverflowExponent)
        throw RuntimeError(RuntimeError::Kind::Overflow);
    if (leading < kUnderflowExponent)
        return zero;

    std::string decimal;
    decimal.reserve(significant.size() + 16);
    decimal += "0.";
    decimal += significant;
    if (sticky)
        decimal += '1';
    decimal += 'e';
    decimal += std::to_string(leading);

    double result = 0.0;
    const std::errc error = fromChars(decimal.data(), decimal.data() + decimal.size(), result).ec;
    if (error == std::errc::result_out_of_range) {
        if (leading > 0)
            throw RuntimeError(RuntimeError::Kind::Overflow);
        return zero;
    }
    if (!std::isfinite(result))
        throw RuntimeError(RuntimeError::Kind::Overflow);
    return negative ? -result : result;
}

std::u16string textForm(const Value &value, char16_t separator)
{
    const double d = value.toDouble();
    if (!std::isfinite(d))
        throw RuntimeError(RuntimeError::Kind::Overflow);
    if (d == 0.0)
        return u"0";

    // "-d.ddddddddddddddde+XXX": the 15 correctly rounded significant digits and the exponent
    // after rounding, which is what picks the notation.
    std::array<char, 32> buffer{};
    const auto written =
        toChars(buffer.data(), buffer.data() + buffer.size(), d, std::chars_format::scientific, 14);
    const std::string_view sci(buffer.data(), written.ptr - buffer.data());
    const bool negative = sci.front() == '-';
    const std::size_t mark = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, mark))
        if (c >= '0' && c <= '9')
            digits.push_back(c);
    int exponent = 0;
    const std::string_view exponentText = sci.substr(mark + 1);
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    std::u16string out;
    if (negative)
        out += u'-';
    auto appendDigits = [&out](std::string_view ds) {
        for (char c : ds)
            out += static_cast<char16_t>(c);
    };
    if (exponent >= -4 && exponent <= 14) {
        if (exponent >= 0) {
            const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= integerDigits) {
                appendDigits(digits);
                out.append(integerDigits - digits.size(), u'0');
            } else {
                appendDigits(std::string_view(digits).substr(0, integerDigits));
                out += separator;
                appendDigits(std::string_view(digits).substr(integerDigits));
            }
        } else {
            out += u'0';
            out += separator;
            out.append(static_cast<std::size_t>(-exponent - 1), u'0');
            appendDigits(digits);
        }
    } else {
        appendDigits(std::string_view(digits).substr(0, 1));
        if (digits.size() > 1) {
            out += separator;
            appendDigits(std::string_view(digits).substr(1));
        }
        out += u'E';
        out += exponent < 0 ? u'-' : u'+';
        const int magnitude = std::abs(exponent);
        if (magnitude < 10)
            out += u'0';
        appendDigits(std::to_string(magnitude));
    }
    return out;
}

bool isDecimalSeparator(char16_t c)
{
    return c == u'.' || c == u',' || c == u'\u066B';
}

char16_t resultSeparator(std::u16string_view localeSeparator)
{
    if (localeSeparator.size() == 1 && isDecimalSeparator(localeSeparator.front()))
        return localeSeparator.front();
    return u'.';
}

} // namespace frame
