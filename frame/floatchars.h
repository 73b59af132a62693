// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Floating-point to_chars/from_chars and bit_cast for the core, whatever C++ library it is
// built with. Where the library has them (libstdc++ here and in mingw-w64) these are the
// standard functions. Where it lacks them (the libc++ the browser build bundles) a small
// stand-in takes their place, built on the C library's correctly rounded printf and strtod;
// a differential test holds the two to bit-for-bit equal results on the same inputs.
//
// The stand-in covers what the core asks for:
//   - toChars: std::chars_format::scientific or ::fixed with a precision, as to_chars does.
//   - fromChars: the general format of decimal numbers ("-12.5e-3"; no "inf", "nan" or hex),
//     with to_chars' results: result_out_of_range, and the value left alone, when the number
//     is beyond the double range or so small that it rounds to zero.

#include <charconv>
#include <cstring>

#if defined(__cpp_lib_bit_cast)
#include <bit>
#endif

namespace frame {

template<class To, class From>
constexpr To bitCast(const From &from) noexcept
{
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
#endif
}

#if FRAME_STD_FLOAT_CHARCONV

inline std::to_chars_result toChars(char *first, char *last, double value, std::chars_format format,
                                    int precision)
{
    return std::to_chars(first, last, value, format, precision);
}

inline std::from_chars_result fromChars(const char *first, const char *last, double &value)
{
    return std::from_chars(first, last, value);
}

#else

std::to_chars_result toChars(char *first, char *last, double value, std::chars_format format, int precision);
std::from_chars_result fromChars(const char *first, const char *last, double &value);

#endif

} // namespace frame
