// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "value.h"

#include "angle.h"
#include "floatchars.h"
#include "runtimeerror.h"

#include <array>
#include <cmath>

namespace frame {

namespace {

Value checked(double result)
{
    if (!std::isfinite(result))
        throw RuntimeError(RuntimeError::Kind::Overflow);
    return Value::fromDouble(result);
}

// The sine of high + low, and its cosine, for a remainder of at most pi / 4.
double sineOfSum(double high, double low)
{
    return std::sin(high) + low * std::cos(high);
}

double cosineOfSum(double high, double low)
{
    return std::cos(high) - low * std::sin(high);
}

// Small angles, and infinities and NaNs, are the library's.
bool libraryTakes(double radians)
{
    return !(std::fabs(radians) > kReduceBeyond) || !std::isfinite(radians);
}

} // namespace

Value add(const Value &left, const Value &right)
{
    return checked(left.toDouble() + right.toDouble());
}

Value subtract(const Value &left, const Value &right)
{
    return checked(left.toDouble() - right.toDouble());
}

Value multiply(const Value &left, const Value &right)
{
    return checked(left.toDouble() * right.toDouble());
}

Value divide(const Value &left, const Value &right)
{
    if (right.toDouble() == 0.0)
        throw RuntimeError(RuntimeError::Kind::DivisionByZero);
    return checked(left.toDouble() / right.toDouble());
}

double sine(double radians)
{
    if (libraryTakes(radians))
        return std::sin(radians);
    const ReducedAngle r = reduceAngle(radians);
    const double s = r.quadrant % 2 == 0 ? sineOfSum(r.high, r.low) : cosineOfSum(r.high, r.low);
    const bool negative = (r.quadrant >= 2) != (radians < 0);
    return negative ? -s : s;
}

double cosine(double radians)
{
    if (libraryTakes(radians))
        return std::cos(radians);
    const ReducedAngle r = reduceAngle(radians);
    const double c = r.quadrant % 2 == 0 ? cosineOfSum(r.high, r.low) : sineOfSum(r.high, r.low);
    return r.quadrant == 1 || r.quadrant == 2 ? -c : c;
}

Value round(const Value &value, int places)
{
    if (places < 0 || places > kMaxRoundPlaces)
        throw RuntimeError(RuntimeError::Kind::InvalidCall);
    const double d = value.toDouble();
    if (!std::isfinite(d))
        throw RuntimeError(RuntimeError::Kind::Overflow);
    // Fixed formatting works from the exact binary value and rounds ties to even, so the
    // decimal is rounded once; parsing it back gives the nearest double.
    // Largest case: sign, 309 integer digits, point, kMaxRoundPlaces digits.
    std::array<char, 1 + 309 + 1 + kMaxRoundPlaces + 8> text{};
    const auto written =
        toChars(text.data(), text.data() + text.size(), d, std::chars_format::fixed, places);
    double rounded = 0.0;
    fromChars(text.data(), written.ptr, rounded);
    return Value::fromDouble(rounded);
}

} // namespace frame
