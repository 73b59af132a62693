// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rounding to N places against a reference worked on the exact decimal expansion: digits
// from std::to_chars fixed formatting, rounded half to even by hand, read back.

#include "frame/value.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Every finite double's exact decimal expansion ends within 1074 places.
constexpr int kExactPlaces = 1074;

double reference(double d, int places)
{
    static char buffer[1 + 309 + 1 + kExactPlaces + 8];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::fixed, kExactPlaces).ptr;
    std::string exact(buffer, end);
    const bool negative = exact.front() == '-';
    if (negative)
        exact.erase(0, 1);
    const std::size_t point = exact.find('.');
    std::string kept = exact.substr(0, point + 1 + places);
    const std::string rest = exact.substr(point + 1 + places);
    const bool above =
        rest[0] > '5' || (rest[0] == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
    const bool tie = rest[0] == '5' && rest.find_first_not_of('0', 1) == std::string::npos;
    const char last = kept.back() == '.' ? kept[kept.size() - 2] : kept.back();
    if (above || (tie && (last - '0') % 2 == 1)) {
        // Add one unit in the last kept place, carrying leftwards.
        std::size_t i = kept.size();
        while (i-- > 0) {
            if (kept[i] == '.')
                continue;
            if (kept[i] == '9') {
                kept[i] = '0';
                continue;
            }
            ++kept[i];
            break;
        }
        if (i == std::string::npos)
            kept.insert(kept.begin(), '1');
    }
    double result = 0;
    std::from_chars(kept.data(), kept.data() + kept.size(), result);
    return negative ? -result : result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < sizeof(double) + 1)
        return 0;
    double d;
    std::memcpy(&d, data, sizeof d);
    if (!std::isfinite(d))
        return 0;
    const int places = data[sizeof d] % 16;
    const double got = frame::round(frame::Value::fromDouble(d), places).toDouble();
    if (std::bit_cast<std::uint64_t>(got) != std::bit_cast<std::uint64_t>(reference(d, places)))
        std::abort();
    return 0;
}
