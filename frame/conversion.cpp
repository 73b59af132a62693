// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "conversion.h"

#include "digits.h"
#include "floatchars.h"
#include "runtimeerror.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <vector>

namespace frame {

namespace {

// Decimal exponents past these bounds decide the result without parsing: 10^310 is beyond
// the largest double and 10^-330 below half the smallest subnormal.
constexpr std::int64_t kOverflowExponent = 310;
constexpr std::int64_t kUnderflowExponent = -330;

bool isInnerSpace(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u202F';
}

bool isLeadingSpace(char32_t c)
{
    return isInnerSpace(c) || c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u2007';
}

// Spaces and the Arabic thousands separator: they group digits and never stand for a point.
bool isGroupMark(char32_t c)
{
    return isInnerSpace(c) || c == U'\u066C';
}

bool isSign(char32_t c)
{
    return c == U'+' || c == U'-' || c == U'\u2212';
}

bool isExponentLetter(char32_t c)
{
    return c == U'e' || c == U'E' || c == U'\u0435' || c == U'\u0415';
}

bool isSeparator(char32_t c)
{
    return c < 0x10000 && isDecimalSeparator(static_cast<char16_t>(c));
}

// Bidi_Control: they steer how text is laid out and say nothing about the number.
bool isDirectionControl(char32_t c)
{
    return c == U'\u061C' || c == U'\u200E' || c == U'\u200F' || (c >= U'\u202A' && c <= U'\u202E') ||
           (c >= U'\u2066' && c <= U'\u2069');
}

// The text as code points, without the direction controls: as if they were not there, so
// that one between the halves of a surrogate pair leaves the pair whole. A lone surrogate
// stays one code point, which is no part of any number.
std::u32string codePoints(std::u16string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (const char16_t unit : text) {
        if (isDirectionControl(unit))
            continue;
        if (unit >= 0xDC00 && unit <= 0xDFFF && !out.empty() && out.back() >= 0xD800 && out.back() <= 0xDBFF)
            out.back() = 0x10000 + ((out.back() - 0xD800) << 10) + (unit - 0xDC00);
        else
            out.push_back(unit);
    }
    return out;
}

// One digit ('0' to '9') or separator of the mantissa, and where it ends in the text.
struct Piece {
    char32_t c;
    std::size_t end;
};

bool isDigitPiece(const std::vector<Piece> &pieces, std::size_t k)
{
    return k < pieces.size() && pieces[k].c >= U'0' && pieces[k].c <= U'9';
}

std::size_t skipDigits(const std::vector<Piece> &pieces, std::size_t k)
{
    while (isDigitPiece(pieces, k))
        ++k;
    return k;
}

// How much of the mantissa's pieces a form reads, and which separator is its grouping one.
struct Mantissa {
    std::size_t length = 0;
    char32_t grouping = 0;
};

Mantissa plainForm(const std::vector<Piece> &pieces)
{
    std::size_t k = skipDigits(pieces, 0);
    if (k < pieces.size())
        k = skipDigits(pieces, k + 1);
    return {k, 0};
}

Mantissa groupedForm(const std::vector<Piece> &pieces)
{
    std::size_t k = skipDigits(pieces, 0);
    if (k == 0 || k == pieces.size() || (pieces[k].c != U'.' && pieces[k].c != U','))
        return {};
    const char32_t grouping = pieces[k].c;
    std::size_t groups = 0;
    while (k < pieces.size() && pieces[k].c == grouping && isDigitPiece(pieces, k + 1)) {
        k = skipDigits(pieces, k + 1);
        ++groups;
    }
    if (groups == 0)
        return {};
    if (k < pieces.size() && !isDigitPiece(pieces, k) && pieces[k].c != grouping)
        k = skipDigits(pieces, k + 1);
    return {k, grouping};
}

// Whether 0.<digits> is at most 0.<limit>, for digit strings that start with a nonzero digit.
bool atMost(std::string_view digits, std::string_view limit)
{
    for (std::size_t k = 0; k < std::max(digits.size(), limit.size()); ++k) {
        const char a = k < digits.size() ? digits[k] : '0';
        const char b = k < limit.size() ? limit[k] : '0';
        if (a != b)
            return a < b;
    }
    return true;
}

// kLargestReadAsMax as 0.<digits> x 10^leading.
constexpr std::string_view kLargestReadAsMaxDigits = "1797693134862325";
constexpr std::int64_t kLargestReadAsMaxLeading = 309;

} // namespace

int digitValue(char32_t c)
{
    if (c < 0x80)
        return c >= U'0' && c <= U'9' ? static_cast<int>(c - U'0') : -1;
    const char32_t *after = std::upper_bound(std::begin(kDigitZeros), std::end(kDigitZeros), c);
    if (after == std::begin(kDigitZeros))
        return -1;
    const char32_t offset = c - *(after - 1);
    return offset < 10 ? static_cast<int>(offset) : -1;
}

double textToNumber(std::u16string_view input)
{
    const std::u32string text = codePoints(input);
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && isLeadingSpace(text[i]))
        ++i;

    bool negative = false;
    if (i < n && isSign(text[i])) {
        negative = text[i] != U'+';
        ++i;
    }

    // The digits (as ASCII) and separators that could be part of the mantissa; which of them
    // are, and what each separator does, is the forms' choice.
    std::vector<Piece> pieces;
    while (i < n) {
        const char32_t c = text[i];
        if (const int digit = digitValue(c); digit >= 0) {
            pieces.push_back({static_cast<char32_t>(U'0' + digit), ++i});
        } else if (isSeparator(c)) {
            pieces.push_back({c, ++i});
        } else if (isGroupMark(c)) {
            // They only count as part of the number when more of the mantissa follows.
            std::size_t j = i;
            while (j < n && isGroupMark(text[j]))
                ++j;
            if (j < n && (digitValue(text[j]) >= 0 || isSeparator(text[j])))
                i = j;
            else
                break;
        } else {
            break;
        }
    }
    const Mantissa plain = plainForm(pieces);
    const Mantissa grouped = groupedForm(pieces);
    const Mantissa &form = grouped.length > plain.length ? grouped : plain;

    // The mantissa as significant digits times 10^scale.
    std::string significant;
    bool sticky = false;
    bool sawDigit = false;
    bool sawSeparator = false;
    std::int64_t scale = 0;
    for (std::size_t k = 0; k < form.length; ++k) {
        const char32_t c = pieces[k].c;
        if (c == form.grouping)
            continue;
        if (!isDigitPiece(pieces, k)) {
            sawSeparator = true;
            continue;
        }
        sawDigit = true;
        const bool leadingZero = significant.empty() && c == U'0';
        if (!leadingZero && significant.size() < kMaxSignificantDigits) {
            significant.push_back(static_cast<char>(c));
            if (sawSeparator)
                --scale;
        } else if (leadingZero) {
            if (sawSeparator)
                --scale;
        } else {
            sticky = sticky || c != U'0';
            if (!sawSeparator)
                ++scale;
        }
    }
    if (!sawDigit)
        return 0.0;
    i = pieces[form.length - 1].end;

    std::int64_t exponent = 0;
    if (i < n && isExponentLetter(text[i])) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < n && isSign(text[j])) {
            negativeExponent = text[j] != U'+';
            ++j;
        }
        for (int digit; j < n && (digit = digitValue(text[j])) >= 0; ++j)
            exponent = std::min(exponent * 10 + digit, kMaxTypedExponent);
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

    if (sticky)
        significant += '1';
    std::string decimal;
    decimal.reserve(significant.size() + 16);
    decimal += "0.";
    decimal += significant;
    decimal += 'e';
    decimal += std::to_string(leading);

    double result = 0.0;
    const std::errc error = fromChars(decimal.data(), decimal.data() + decimal.size(), result).ec;
    if (error == std::errc::result_out_of_range && leading <= 0)
        return zero;
    if (error == std::errc::result_out_of_range || !std::isfinite(result)) {
        if (leading != kLargestReadAsMaxLeading || !atMost(significant, kLargestReadAsMaxDigits))
            throw RuntimeError(RuntimeError::Kind::Overflow);
        result = std::numeric_limits<double>::max();
    }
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
