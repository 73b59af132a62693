// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints what the core's conversions, rounding, arithmetic and angle commands make of a fixed,
// generated set of inputs, one line each. Built natively, for the browser and for Windows, the
// outputs must be equal byte for byte: the browser's C++ library converts doubles with the
// frame's stand-in, the native one with the standard library, and the Windows build does its
// arithmetic on the same IEEE doubles only if it is compiled to. Only the generator's raw
// output is used (the standard fixes mt19937_64's sequence, not its distributions'), so every
// build sees the same inputs.

#include "frame/conversion.h"
#include "frame/floatchars.h"
#include "frame/runtimeerror.h"
#include "frame/value.h"

#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <random>
#include <string>
#include <utility>

namespace {

std::mt19937_64 g_random(20261222);

std::uint64_t next(std::uint64_t bound)
{
    return g_random() % bound;
}

std::uint64_t bits(double d)
{
    return frame::bitCast<std::uint64_t>(d);
}

std::string utf8(const std::u16string &text)
{
    return std::string(text.begin(), text.end()); // the core's text forms are ASCII
}

// Typed text with every code unit past ASCII as \uXXXX, for the output to stay ASCII.
std::string escaped(const std::u16string &text)
{
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            char unit[8];
            std::snprintf(unit, sizeof unit, "\\u%04X", static_cast<unsigned>(c));
            out += unit;
        }
    }
    return out;
}

template<class F>
void report(const char *kind, const std::string &input, F &&f)
{
    std::string out;
    try {
        out = f();
    } catch (const frame::RuntimeError &error) {
        out = "error " + std::to_string(error.number());
    }
    std::printf("%s %s -> %s\n", kind, input.c_str(), out.c_str());
}

// errc's numbers are the C library's errno values, which differ between the two builds.
const char *outcome(std::errc ec)
{
    if (ec == std::errc())
        return "ok";
    if (ec == std::errc::result_out_of_range)
        return "out-of-range";
    return ec == std::errc::invalid_argument ? "invalid" : "other";
}

std::string hex(double d)
{
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, bits(d));
    return text;
}

// The core's view of one double: its text form, and rounding to a few place counts.
void value(double d)
{
    const frame::Value v = frame::Value::fromDouble(d);
    const std::string input = hex(d);
    report("text", input, [&] { return utf8(frame::textForm(v, u'.')); });
    report("back", input, [&] { return hex(frame::textToNumber(frame::textForm(v, u','))); });
    const int somePlaces = static_cast<int>(next(frame::kMaxRoundPlaces + 1));
    for (int places : {0, 3, somePlaces})
        report("round", input + " " + std::to_string(places),
               [&] { return hex(frame::round(v, places).toDouble()); });
    std::array<char, 400> text{};
    const auto sci = frame::toChars(text.data(), text.data() + text.size(), d, std::chars_format::scientific,
                                    static_cast<int>(next(18)));
    const std::string scientific(text.data(), sci.ptr);
    double back = 0;
    const auto parsed = frame::fromChars(scientific.data(), scientific.data() + scientific.size(), back);
    std::printf("chars %s -> %s %s %s %td\n", input.c_str(), scientific.c_str(), hex(back).c_str(),
                outcome(parsed.ec), parsed.ptr - scientific.data());
}

std::string randomDigits(std::size_t count)
{
    std::string digits;
    for (std::size_t i = 0; i < count; ++i)
        digits.push_back(static_cast<char>('0' + next(10)));
    return digits;
}

// A number as a person might type it, read by the core and by fromChars directly.
void typed()
{
    // One draw per statement: the order in which operands are evaluated differs between
    // compilers, and so would the inputs.
    std::string text;
    if (next(4) == 0)
        text += '-';
    const std::size_t length = 1 + next(next(8) == 0 ? 40 : 18);
    text += randomDigits(length);
    if (next(2)) {
        text += next(2) ? '.' : ',';
        const std::size_t fraction = next(20);
        text += randomDigits(fraction);
    }
    if (next(2)) {
        text += next(2) ? "e-" : "e";
        const std::uint64_t exponent = next(next(4) == 0 ? 400 : 30);
        text += std::to_string(exponent);
    }
    report("typed", text, [&] { return hex(frame::textToNumber(std::u16string(text.begin(), text.end()))); });

    std::string decimal = text;
    for (char &c : decimal)
        if (c == ',')
            c = '.';
    double d = 1.5;
    const auto parsed = frame::fromChars(decimal.data(), decimal.data() + decimal.size(), d);
    std::printf("parse %s -> %s %s %td\n", decimal.c_str(), hex(d).c_str(), outcome(parsed.ec),
                parsed.ptr - decimal.data());
}

// A number as typed with another script's digits, grouping, direction marks and the Cyrillic
// exponent letter, read by the core.
void typedAnyScript()
{
    static const char32_t zeros[] = {U'0', 0x0660, 0x06F0, 0x0966, 0x09E6, 0xFF10, 0x1D7CE};
    const char32_t zero = zeros[next(std::size(zeros))];
    auto digit = [&](std::u16string &text) {
        const char32_t c = zero + static_cast<char32_t>(next(10));
        if (c < 0x10000) {
            text += static_cast<char16_t>(c);
        } else {
            text += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    };
    std::u16string text;
    if (next(3) == 0)
        text += u"\u200E\u200F\u061C"[next(3)];
    if (next(3) == 0)
        text += next(2) ? u'-' : u'\u2212';
    const char16_t grouping = next(2) ? u'.' : u',';
    const bool groups = next(2);
    const std::size_t integerDigits = 1 + next(12);
    for (std::size_t k = 0; k < integerDigits; ++k) {
        if (groups && k > 0 && (integerDigits - k) % 3 == 0)
            text += grouping;
        digit(text);
    }
    if (next(2)) {
        text += next(4) == 0 ? u'\u066B' : grouping == u'.' ? u',' : u'.';
        const std::size_t fraction = next(20);
        for (std::size_t k = 0; k < fraction; ++k)
            digit(text);
    }
    if (next(2)) {
        text += u"eE\u0435\u0415"[next(4)];
        if (next(2))
            text += u'-';
        const std::size_t exponentDigits = 1 + next(3);
        for (std::size_t k = 0; k < exponentDigits; ++k)
            digit(text);
    }
    report("typed", escaped(text), [&] { return hex(frame::textToNumber(text)); });
}

// What the angle commands show for a sine or cosine: rounded to three places.
std::string shown(double d)
{
    return utf8(frame::textForm(frame::round(frame::Value::fromDouble(d), 3), u'.'));
}

} // namespace

int main()
{
    // Edges: zeros, the ends of the range, subnormals, ties at three places, round-trip limits.
    // clang-format off
    const double edges[] = {0.0, -0.0, 1.0, -1.0, 0.1, 0.5, 2.5, -2.5, 0.0625, 0.1875, 1.0005, 0.0005,
                            1e15, 1e14, 999999999999999.4, 0.0001, 0.00001, 1e-5, 1e22, 1e23,
                            1.7976931348623157e308, -1.7976931348623157e308, 2.2250738585072014e-308,
                            4.9406564584124654e-324, 2.2250738585072009e-308, 9007199254740993.0,
                            1.0 / 3.0, 2.0 / 3.0, 0.1 + 0.2, 123456789012345.0, 5e-324 * 3};
    for (double d : edges)
        value(d);
    const char *texts[] = {"0.1e-323", "0.2e-323", "0.247e-323", "0.25e-323", "0.2470328229206232721e-323",
                           "0.17976931348623158e309", "0.17976931348623159e309", "1e", "-0", ".5", "5.",
                           "-.5e3", "1e+", "0e99999", "1e-400", "1e400", "12abc", "", "-", ".", "e5"};
    // clang-format on
    for (const char *t : texts) {
        const std::string text(t);
        report("typed", "'" + text + "'",
               [&] { return hex(frame::textToNumber(std::u16string(text.begin(), text.end()))); });
        double d = 1.5;
        const auto parsed = frame::fromChars(text.data(), text.data() + text.size(), d);
        std::printf("parse '%s' -> %s %s %td\n", t, hex(d).c_str(), outcome(parsed.ec),
                    parsed.ptr - text.data());
    }

    // The contract's examples past ASCII, and the largest doubles as shown.
    const char16_t *scripts[] = {u"\u0661\u0662",
                                 u"\uFF11\uFF12",
                                 u"\u0967\u0968",
                                 u"\u06F1\u06F2.\u06F5",
                                 u"\u0661\u0662\u066B\u0665",
                                 u"\u0661\u066C\u0662\u0663\u0664\u066B\u0665",
                                 u"5,5\u04353",
                                 u"\u200E-7.5",
                                 u"-1.234,5",
                                 u"-1,234.5",
                                 u"1.234.567",
                                 u"1,234",
                                 u"1,2,3",
                                 u"1,234.5.6",
                                 u"1\u066B2,3",
                                 u"1.79769313486232E+308",
                                 u"-1,79769313486232E+308",
                                 u"1.797693134862325E+308",
                                 u"1.797693134862326E+308",
                                 u"1.7976931348623250000000001E+308",
                                 u"\U0001D7CF\U0001D7D0"};
    for (const char16_t *t : scripts) {
        const std::u16string text(t);
        report("typed", "'" + escaped(text) + "'", [&] { return hex(frame::textToNumber(text)); });
    }

    // Doubles of every magnitude from raw bit patterns, and doubles near three-place ties.
    for (int i = 0; i < 20000; ++i) {
        double d = frame::bitCast<double>(g_random());
        if (std::isfinite(d))
            value(d);
    }
    for (int i = 0; i < 10000; ++i) {
        const double tie = (static_cast<double>(next(2000000)) - 1000000.0 + 0.5) / 1000.0;
        const double towards = next(2) ? 1e9 : -1e9;
        value(std::nextafter(tie, towards));
        value(tie);
    }
    for (int i = 0; i < 30000; ++i)
        typed();
    for (int i = 0; i < 10000; ++i)
        typedAnyScript();

    // What Numerel's angle commands show for whole and half degrees, through the same maths.
    const frame::Value pi =
        frame::Value::fromDouble(frame::bitCast<double>(std::uint64_t{0x400921FB53C8D4F1}));
    for (int tenth = -7200; tenth <= 7200; tenth += 5) {
        const frame::Value x = frame::Value::fromDouble(tenth / 10.0);
        const frame::Value r = frame::divide(frame::multiply(pi, x), frame::Value::fromInteger(180));
        std::printf("angle %d -> %s %s\n", tenth, shown(frame::sine(r.toDouble())).c_str(),
                    shown(frame::cosine(r.toDouble())).c_str());
    }

    // Arithmetic on doubles of every magnitude: the same bits, or the same error, everywhere.
    using Operation = frame::Value (*)(const frame::Value &, const frame::Value &);
    const std::pair<const char *, Operation> operations[] = {{"add", frame::add},
                                                             {"subtract", frame::subtract},
                                                             {"multiply", frame::multiply},
                                                             {"divide", frame::divide}};
    for (int i = 0; i < 20000; ++i) {
        const double a = frame::bitCast<double>(g_random());
        const double b = frame::bitCast<double>(g_random());
        if (!std::isfinite(a) || !std::isfinite(b))
            continue;
        for (const auto &operation : operations)
            report(operation.first, hex(a) + " " + hex(b), [&] {
                return hex(
                    operation.second(frame::Value::fromDouble(a), frame::Value::fromDouble(b)).toDouble());
            });
    }

    // Angles of every size, as the angle commands show them.
    for (int i = 0; i < 20000; ++i) {
        const double r = frame::bitCast<double>(g_random() & 0x7FFFFFFFFFFFFFFF);
        if (std::isfinite(r) && r > 1e-3)
            std::printf("radians %s -> %s %s\n", hex(r).c_str(), shown(frame::sine(r)).c_str(),
                        shown(frame::cosine(r)).c_str());
    }
    return 0;
}
