// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

#include "frame/conversion.h"
#include "frame/floatchars.h"
#include "frame/value.h"

#include <cstdint>

namespace calculator {

namespace {

using frame::Value;

// The shortened pi, 3.14159265, not the full-precision one.
constexpr Value kPi = Value::fromDouble(frame::bitCast<double>(std::uint64_t{0x400921FB53C8D4F1}));
// Integer divisor that turns degrees into radians once the angle has been multiplied by pi.
constexpr Value kHalfTurnDegrees = Value::fromInteger(180);
constexpr int kPlaces = 3;

// Reads the box afresh at each call, so a click works on the text as it stands then.
Value numberIn(frame::Window &form, std::string_view textBox)
{
    return Value::fromDouble(frame::textToNumber(form.textBox(textBox).text()));
}

void arithmetic(frame::Window &form, Value (*operation)(const Value &, const Value &))
{
    // Named locals fix the order: Text1 is converted before Text2, which C++ would not guarantee
    // for two function arguments.
    const Value left = numberIn(form, "Text1");
    const Value right = numberIn(form, "Text2");
    const Value result = operation(left, right);
    form.label("Label3").setCaption(frame::textForm(result, form.decimalSeparator()));
}

void angle(frame::Window &form, double (*function)(double))
{
    const Value x = numberIn(form, "Text3");
    // Multiplies before dividing, as swapping the two can change the last bits. For 30:
    // 94.2477795, then 0.523598775 radians, whose sine rounds to 0.5.
    const Value p = frame::multiply(kPi, x);
    const Value r = frame::divide(p, kHalfTurnDegrees);
    const Value s = Value::fromDouble(function(r.toDouble()));
    // Rounding also hides the shortened pi: the sine of 180 degrees comes out near 3.6e-9 and
    // rounds to 0.
    const Value rounded = frame::round(s, kPlaces);
    form.label("Label8").setCaption(frame::textForm(rounded, form.decimalSeparator()));
}

} // namespace

void add(frame::Window &form)
{
    // The frame:: prefix is needed: plain add here names this command, which takes a Window.
    arithmetic(form, frame::add);
}

void subtract(frame::Window &form)
{
    arithmetic(form, frame::subtract);
}

void multiply(frame::Window &form)
{
    arithmetic(form, frame::multiply);
}

void divide(frame::Window &form)
{
    arithmetic(form, frame::divide);
}

void sine(frame::Window &form)
{
    angle(form, frame::sine);
}

void cosine(frame::Window &form)
{
    angle(form, frame::cosine);
}

void exitProgram(frame::Window &form)
{
    form.end();
}

} // namespace calculator
