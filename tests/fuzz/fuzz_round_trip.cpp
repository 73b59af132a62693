// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every result types back: a value's text form reads back as the nearest double to the value
// rounded to 15 significant digits, or as the largest double of its sign when that rounding
// leaves the double range; exactly the value when it is the nearest double to a decimal of at
// most 15 digits; and its own text form is the one it was read from.

#include "frame/conversion.h"
#include "frame/runtimeerror.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double d;
    std::memcpy(&d, data, sizeof d);
    if (!std::isfinite(d))
        return 0;
    const char16_t separators[] = {u'.', u',', u'\u066B'};
    const char16_t separator = separators[size > sizeof d ? data[sizeof d] % 3 : 0];

    char buffer[64];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific, 14).ptr;
    double expected = 0;
    const auto parsed = std::from_chars(buffer, end, expected);
    if (parsed.ec == std::errc::result_out_of_range || std::isinf(expected))
        expected = std::copysign(std::numeric_limits<double>::max(), d);

    const std::u16string text = frame::textForm(frame::Value::fromDouble(d), separator);
    try {
        const double back = frame::textToNumber(text);
        if (back != expected || frame::textForm(frame::Value::fromDouble(back), separator) != text)
            std::abort();
        end = std::to_chars(buffer, buffer + sizeof buffer, d).ptr; // shortest form
        std::string_view shortest(buffer, end - buffer);
        shortest = shortest.substr(0, shortest.find('e'));
        std::size_t digits = 0;
        bool leading = true;
        for (char c : shortest) {
            leading = leading && (c == '0' || c == '.' || c == '-');
            digits += !leading && c >= '0' && c <= '9';
        }
        if (digits <= 15 && back != d)
            std::abort();
    } catch (const frame::RuntimeError &) {
        std::abort();
    }
    return 0;
}
