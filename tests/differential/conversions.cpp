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
