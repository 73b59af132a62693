// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text to number on any text: it returns a finite double or raises the overflow error, and
// nothing else. The same text reads the same without its direction controls or with more of
// them, in another script's digits with the Cyrillic exponent letter, and with '.' and ','
// swapped; a plain ASCII decimal reads as std::from_chars reads it, grouped either way or not.

#include "frame/conversion.h"
#include "frame/runtimeerror.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

// Decodes UTF-8 the way a lenient clipboard would: a bad sequence is U+FFFD.
std::u16string fromUtf8(const std::uint8_t *data, std::size_t size)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t b = data[i];
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = length == 1 ? b : length == 2 ? b & 0x1F : length == 3 ? b & 0x0F : b & 0x07;
        bool valid = length > 0 && i + length <= size;
        for (int k = 1; valid && k < length; ++k) {
            valid = (data[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (data[i + k] & 0x3F);
        }
        if (!valid) {
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i += length;
    }
    return out;
}

// What the text reads as: a double, or nothing for the overflow error.
std::optional<double> read(const std::u16string &text)
{
    try {
        const double d = frame::textToNumber(text);
        if (!std::isfinite(d))
            std::abort();
        return d;
    } catch (const frame::RuntimeError &e) {
        if (e.kind() != frame::RuntimeError::Kind::Overflow)
            std::abort();
        return std::nullopt;
    }
}

// The same outcome, zeros of the same sign included.
bool same(std::optional<double> a, std::optional<double> b)
{
    return a.has_value() == b.has_value() && (!a || (*a == *b && std::signbit(*a) == std::signbit(*b)));
}

bool isDirectionControl(char16_t c)
{
    return c == u'\u061C' || c == u'\u200E' || c == u'\u200F' || (c >= u'\u202A' && c <= u'\u202E') ||
           (c >= u'\u2066' && c <= u'\u2069');
}

std::u16string withoutControls(const std::u16string &text)
{
    std::u16string out;
    for (char16_t c : text)
        if (!isDirectionControl(c))
            out += c;
    return out;
}

// `control` after every code unit.
std::u16string withControls(const std::u16string &text, char16_t control)
{
    std::u16string out;
    for (char16_t c : text) {
        out += c;
        out += control;
    }
    return out;
}

// ASCII digits in another script's, the Latin exponent letters as the Cyrillic ones.
std::u16string inScript(const std::u16string &text, char32_t zero)
{
    std::u16string out;
    for (char16_t c : text) {
        if (c >= u'0' && c <= u'9') {
            const char32_t digit = zero + (c - u'0');
            if (digit < 0x10000) {
                out += static_cast<char16_t>(digit);
            } else {
                out += static_cast<char16_t>(0xD800 + ((digit - 0x10000) >> 10));
                out += static_cast<char16_t>(0xDC00 + ((digit - 0x10000) & 0x3FF));
            }
        } else {
            out += c == u'e' ? u'\u0435' : c == u'E' ? u'\u0415' : c;
        }
    }
    return out;
}

std::u16string swapped(std::u16string text)
{
    for (char16_t &c : text)
        c = c == u'.' ? u',' : c == u',' ? u'.' : c;
    return text;
}

// Whether `text` is an ASCII decimal "-ddd.ddde-dd", the sign, the fraction and the exponent
// optional; `ascii` is then the same as chars.
bool isPlainDecimal(const std::u16string &text, std::string &ascii)
{
    ascii.clear();
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= u'0' && text[i] <= u'9')
            ascii += static_cast<char>(text[i++]);
        return i - start;
    };
    if (i < text.size() && text[i] == u'-')
        ascii += static_cast<char>(text[i++]);
    if (digits() == 0)
        return false;
    if (i < text.size() && text[i] == u'.') {
        ascii += static_cast<char>(text[i++]);
        if (digits() == 0)
            return false;
    }
    if (i < text.size() && text[i] == u'e') {
        ascii += static_cast<char>(text[i++]);
        if (i < text.size() && text[i] == u'-')
            ascii += static_cast<char>(text[i++]);
        const std::size_t exponentDigits = digits();
        if (exponentDigits == 0 || exponentDigits > 4)
            return false;
    }
    return i == text.size();
}

// A plain decimal with its integer digits grouped in threes by `grouping` and its point as
// `point`.
std::u16string grouped(const std::string &plain, char16_t grouping, char16_t point)
{
    const std::size_t sign = plain[0] == '-' ? 1 : 0;
    const std::size_t integerDigits =
        std::min(plain.find_first_not_of("0123456789", sign), plain.size()) - sign;
    std::u16string out(plain.begin(), plain.begin() + sign);
    for (std::size_t k = 0; k < integerDigits; ++k) {
        if (k > 0 && (integerDigits - k) % 3 == 0)
            out += grouping;
        out += static_cast<char16_t>(plain[sign + k]);
    }
    for (std::size_t i = sign + integerDigits; i < plain.size(); ++i)
        out += plain[i] == '.' ? point : static_cast<char16_t>(plain[i]);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the rest is read: as UTF-16 code units (lone surrogates and
    // all) or as UTF-8, and the other script's digits.
    std::u16string text;
    if (data[0] & 1) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text += static_cast<char16_t>(data[i] | data[i + 1] << 8);
    } else {
        text = fromUtf8(data + 1, size - 1);
    }
    const std::optional<double> d = read(text);

    if (!same(read(withoutControls(text)), d) || !same(read(withControls(text, u'\u200E')), d) ||
        !same(read(withControls(text, u'\u061C')), d))
        std::abort();
    const char32_t zeros[] = {0x0660, 0x06F0, 0x0966, 0xFF10, 0x1D7CE};
    if (!same(read(inScript(text, zeros[(data[0] >> 1) % 5])), d))
        std::abort();
    if (!same(read(swapped(text)), d))
        std::abort();

    std::string ascii;
    if (isPlainDecimal(text, ascii)) {
        double expected = 0;
        const auto parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), expected);
        if (parsed.ec == std::errc()) {
            if (!same(d, expected))
                std::abort();
        } else if (d && *d != 0 && std::abs(*d) != std::numeric_limits<double>::max()) {
            std::abort(); // beyond the range: an overflow, a zero, or the largest double
        }
        // Grouped it reads the same where two groups or a decimal point after one show the
        // separator to group; a lone one would be the decimal separator.
        const std::size_t sign = ascii[0] == '-' ? 1 : 0;
        const std::size_t integerDigits =
            std::min(ascii.find_first_not_of("0123456789", sign), ascii.size()) - sign;
        const bool point = ascii.find('.') != std::string::npos;
        if (integerDigits > 6 || (integerDigits > 3 && point)) {
            if (!same(read(grouped(ascii, u',', u'.')), d) || !same(read(grouped(ascii, u'.', u',')), d))
                std::abort();
        }
    }
    return 0;
}
