// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace frame {

// A number value as the commands hand it around: an 8-byte double, or a 16-bit integer
// (the angle commands divide by the integer 180).
class Value {
public:
    enum class Type { Integer = 2, Double = 5 }; // the tags the window descriptions' run time uses

    constexpr Value() = default;
    static constexpr Value fromDouble(double d) { return Value(Type::Double, d); }
    static constexpr Value fromInteger(std::int16_t i) { return Value(Type::Integer, i); }

    constexpr Type type() const { return m_type; }
    // The value as a double; exact for both types.
    constexpr double toDouble() const { return m_number; }

private:
    constexpr Value(Type type, double number) : m_type(type), m_number(number) {}
    Type m_type = Type::Double;
    double m_number = 0.0;
};

// Arithmetic is IEEE 754 double arithmetic; the result is always a double value.
// Throws RuntimeError Overflow when the result leaves the double range, and DivisionByZero
// for any zero divisor (0 / 0 too), so no infinity or NaN ever reaches a caption.
Value add(const Value &left, const Value &right);
Value subtract(const Value &left, const Value &right);
Value multiply(const Value &left, const Value &right);
Value divide(const Value &left, const Value &right);

// Sine and cosine of an angle in radians. Angles beyond pi / 4 are reduced by the core
// (angle.h) rather than by the C library, so that every build shows the same.
double sine(double radians);
double cosine(double radians);

// The maximum count of decimal places round() takes.
inline constexpr int kMaxRoundPlaces = 22;

// The double nearest to the exact decimal value of `value` rounded to `places` decimal
// places, an exact tie going to the even digit; the sign of a zero result is kept.
//   round(0.0625, 3) -> 0.062   (exact tie, to even)
//   round(0.1875, 3) -> 0.188   (exact tie, to even)
//   round(1.0005, 3) -> 1       (the double is 1.000499999..., below the tie)
//   round(-2.5, 0)   -> -2
//   round(-0.0001, 3) -> -0, shown as "0"
// Throws RuntimeError InvalidCall for places outside 0..kMaxRoundPlaces.
Value round(const Value &value, int places);

} // namespace frame
