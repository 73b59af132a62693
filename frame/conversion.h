// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace frame {

// ---------------------------------------------------------------------------------------------
// Text to number: reads a number the way a person types it.
//
//   - Leading white space is skipped (space, tab, line breaks, U+00A0, U+202F, U+2007).
//   - An optional sign: '+', '-' or the minus sign U+2212.
//   - Digits 0-9 with at most one decimal separator, '.', ',' or the Arabic U+066B,
//     whatever the locale: each is a separator some locale shows results with.
//   - Spaces, tabs, U+00A0 and U+202F between parts of the number are ignored.
//   - An optional exponent: 'e' or 'E', an optional sign, digits. An 'e' that no digit
//     follows ends the number.
//   - The longest prefix of that form is the number; the rest of the text is ignored.
//     Text with no digit in that prefix, the empty text included, is 0.
//
// The result is the correctly rounded nearest double, for any length of input.
// A magnitude beyond the double range throws RuntimeError Overflow; a magnitude below the
// smallest subnormal gives a zero of the number's sign. No other text is an error.
//
//   ""                  -> 0
//   " 12 "              -> 12
//   "12abc"             -> 12
//   "-,5"               -> -0.5
//   "1 000,5"           -> 1000.5
//   "1 000 000"         -> 1000000
//   "−3"   (U+2212)     -> -3
//   "1e"   "1e+"        -> 1
//   "1,2,3"             -> 1.2
//   "-7٫5" (U+066B)     -> -7.5
//   "0e99999"           -> 0
//   "1e-400"            -> 0
//   "9007199254740993"  -> 9007199254740992 (ties to even)
//   "1e400"             -> RuntimeError Overflow
//   "١٢"  "１２"         -> 0 (only ASCII digits are digits)
// ---------------------------------------------------------------------------------------------
double textToNumber(std::u16string_view text);

// Significant digits kept before the rest collapse into one sticky digit. Any decimal that
// decides the rounding of a double has at most 767 significant digits, so this is exact.
inline constexpr std::size_t kMaxSignificantDigits = 800;

// ---------------------------------------------------------------------------------------------
// Text form of a value: 15 significant digits, correctly rounded.
//
//   - Fixed notation when the decimal exponent (after rounding) is from -4 to 14, else
//     d.dddE+XX / d.dddE-XX with at least two exponent digits.
//   - Trailing zeros, and a separator left trailing, are removed; no digit grouping.
//   - Zero of either sign is "0"; negatives start with '-'.
//   - The decimal separator is the given one: the window's (Window::decimalSeparator()).
//
//   0.1 + 0.2  -> "0.3"
//   1 / 3      -> "0.333333333333333"
//   2 / 3      -> "0.666666666666667"
//   1e15       -> "1E+15"
//   123456789012345 -> "123456789012345"
//   0.00001    -> "1E-05"
//   0.0001     -> "0.0001"
//   -0.0       -> "0"
//   DBL_MAX    -> "1.79769313486232E+308"
//   2.4 with ',' -> "2,4"
// ---------------------------------------------------------------------------------------------
std::u16string textForm(const Value &value, char16_t decimalSeparator);

// Whether textToNumber reads `c` as a decimal separator.
bool isDecimalSeparator(char16_t c);

// The separator to show results with for a locale whose own is `localeSeparator`: that one
// when textToNumber reads it, so that a result shown can be typed back; else '.'. Each
// window layer gives its user's locale's this way (Window::decimalSeparator()).
char16_t resultSeparator(std::u16string_view localeSeparator);

} // namespace frame
