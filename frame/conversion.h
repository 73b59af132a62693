// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "value.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace frame {

// ---------------------------------------------------------------------------------------------
// Text to number: reads a number the way a person types it, with whatever keyboard and locale.
//
// What the characters are:
//   - Digits: the decimal digits of every script, Unicode's general category Nd (kDigitZeros
//     in digits.h): ASCII 0-9, Arabic-Indic U+0660-U+0669 (the Arabic keyboard's), Extended
//     Arabic-Indic U+06F0-U+06F9 (the Persian keyboard's), Devanagari U+0966, Bengali U+09E6,
//     full-width U+FF10, those beyond the BMP as surrogate pairs, and the rest. Scripts may mix.
//   - Decimal separators: '.', ',' and the Arabic U+066B, whatever the locale: each is a
//     separator some locale shows results with. '.' and ',' also group digits (below).
//   - Signs: '+', '-' and the minus sign U+2212.
//   - Exponent letters: 'e', 'E' and the Cyrillic U+0435, U+0415, which the same key types
//     under a Russian layout.
//   - Ignored wherever they stand, as if they were not there: the bidirectional controls
//     U+061C, U+200E, U+200F, U+202A-U+202E and U+2066-U+2069, which right-to-left text and
//     locales put around numbers ("\u200E-7.5" as he_IL writes -7.5).
//
// The form of a number:
//   - Leading white space is skipped (space, tab, line breaks, U+00A0, U+202F, U+2007).
//   - An optional sign.
//   - The mantissa: digits and separators. Spaces, tabs, U+00A0, U+202F and the Arabic
//     thousands separator U+066C between its parts are ignored. It has one of two forms:
//       plain    digits with at most one separator, of any kind: the decimal separator;
//       grouped  digits, then one or more groups, each a grouping separator ('.' or ',', the
//                same throughout) and one or more digits, then optionally a decimal separator
//                of another kind and digits.
//     Whichever form reads further is taken; where both read as far, the plain one. So where
//     both '.' and ',' stand the last is the decimal separator, one separator used twice or
//     more groups digits, and a lone separator is a decimal one in any locale.
//   - An optional exponent: an exponent letter, an optional sign, digits. A letter that no
//     digit follows ends the number.
//   - The longest prefix of that form is the number; the rest of the text is ignored.
//     Text with no digit in that prefix, the empty text included, is 0.
//
// The result is the correctly rounded nearest double, for any length of input. Limits:
//   - kMaxSignificantDigits: digits kept exactly; the rest only decide the rounding.
//   - kMaxTypedExponent: a larger exponent (either sign) counts as this one.
//   - Magnitudes above the largest double up to kLargestReadAsMax, inclusive, read as the
//     largest double: they are the numbers whose 15-digit form is DBL_MAX's own text form,
//     1.79769313486232E+308, which the results show for the largest doubles and must read
//     back. A larger magnitude throws RuntimeError Overflow.
//   - A magnitude below half the smallest subnormal gives a zero of the number's sign.
// No other text is an error.
//
//   ""                       -> 0
//   " 12 "                   -> 12
//   "12abc"                  -> 12
//   "-,5"                    -> -0.5
//   "1 000,5"                -> 1000.5
//   "1 000 000"              -> 1000000
//   "−3"   (U+2212)          -> -3
//   "1e"   "1e+"             -> 1
//   "-7٫5" (U+066B)          -> -7.5
//   "1٫2,3"                  -> 1.2 (U+066B never groups)
//   "١٢"  "１２"  "१२"        -> 12
//   "۱۲.۵" "١٢٫٥"            -> 12.5
//   "١٬٢٣٤٫٥" (U+066C)       -> 1234.5
//   "5,5е3" (U+0435)         -> 5500
//   "\u200E-7.5"             -> -7.5
//   "-1.234,5"  "-1,234.5"   -> -1234.5
//   "1.234.567"              -> 1234567
//   "1,234"                  -> 1.234 (a lone separator)
//   "1,2,3"                  -> 123 (one separator twice groups: no number has two points)
//   "1..2"                   -> 1 (a group needs digits)
//   "1,234.5.6"              -> 1234.5 (one decimal separator)
//   "0e99999"                -> 0
//   "1e-400"                 -> 0
//   "9007199254740993"       -> 9007199254740992 (ties to even)
//   "1.79769313486232E+308"  -> DBL_MAX
//   "1.797693134862326E+308" -> RuntimeError Overflow
//   "1e400"                  -> RuntimeError Overflow
//
// Typing back: for every finite double d and separator s that textForm takes, textToNumber
// reads textForm(d, s) as a finite double whose textForm is textForm(d, s) again: the nearest
// double to the text shown, or the largest double of its sign for those shown as it.
// ---------------------------------------------------------------------------------------------
double textToNumber(std::u16string_view text);

// The value of `c` when textToNumber reads it as a digit, else -1.
int digitValue(char32_t c);

// Significant digits kept before the rest collapse into one sticky digit. Any decimal that
// decides the rounding of a double has at most 767 significant digits, so this is exact.
inline constexpr std::size_t kMaxSignificantDigits = 800;

// The exponent a person types saturates here, far beyond what decides any double, so that
// "1e99999999999999999999" cannot overflow an integer.
inline constexpr std::int64_t kMaxTypedExponent = 1'000'000'000;

// The largest magnitude read as the largest double: the upper end of the numbers whose 15-digit
// form is 1.79769313486232E+308, as DBL_MAX's is. It is itself a tie at the 15th digit, which
// rounds to even, down to ...232.
inline constexpr std::u16string_view kLargestReadAsMax = u"1.797693134862325E+308";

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
