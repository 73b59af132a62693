// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/runtimeerror.h"
#include "frame/value.h"

#include <QTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

using frame::RuntimeError;
using frame::Value;

// Checks the arithmetic, rounding, sine and cosine of the frame library on doubles, including
// results that must end in a run-time error. Qt Test runs each _data function first, then its
// partner once for every row, which fetches the columns by name. In the arithmetic and rounding
// tables the error column decides the path: empty means a value must come back, a number means a
// RuntimeError with that number must be thrown. Angles have no error path and are judged by their
// distance in representable doubles.
Q_DECLARE_METATYPE(std::optional<int>)

class TestValue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arithmetic_data();
    void arithmetic();
    void round_data();
    void round();
    void integerOperand();
    void angles_data();
    void angles();
    void anglesOfEverySize();
};

using Operation = Value (*)(const Value &, const Value &);
// Lets a function pointer travel through a test column. The rows cast with Operation(...) because
// a value streamed into a row must have exactly the type its column was declared with.
Q_DECLARE_METATYPE(Operation)

void TestValue::arithmetic_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("expected");
    QTest::addColumn<std::optional<int>>("error");

    // Rows that expect an error still need a value in the expected column, so they carry 0.0,
    // which is not compared.
    const std::optional<int> none;
    QTest::newRow("12 + 5") << Operation(frame::add) << 12.0 << 5.0 << 17.0 << none;
    QTest::newRow("12 - 5") << Operation(frame::subtract) << 12.0 << 5.0 << 7.0 << none;
    QTest::newRow("12 * 5") << Operation(frame::multiply) << 12.0 << 5.0 << 60.0 << none;
    QTest::newRow("12 / 5") << Operation(frame::divide) << 12.0 << 5.0 << 2.4 << none;
    QTest::newRow("5 / 12") << Operation(frame::divide) << 5.0 << 12.0 << 5.0 / 12 << none;
    // A zero divisor gives error 11 whatever its sign and even for 0 / 0, where plain IEEE
    // division would return an infinity or a NaN.
    QTest::newRow("1 / 0") << Operation(frame::divide) << 1.0 << 0.0 << 0.0 << std::optional(11);
    QTest::newRow("1 / -0") << Operation(frame::divide) << 1.0 << -0.0 << 0.0 << std::optional(11);
    QTest::newRow("0 / 0") << Operation(frame::divide) << 0.0 << 0.0 << 0.0 << std::optional(11);
    QTest::newRow("DBL_MAX + DBL_MAX")
        << Operation(frame::add) << DBL_MAX << DBL_MAX << 0.0 << std::optional(6);
    QTest::newRow("-DBL_MAX - DBL_MAX")
        << Operation(frame::subtract) << -DBL_MAX << DBL_MAX << 0.0 << std::optional(6);
    QTest::newRow("1e200 * 1e200") << Operation(frame::multiply) << 1e200 << 1e200 << 0.0 << std::optional(6);
    // The quotient would be 1e600, far above DBL_MAX (about 1.8e308), so this is overflow, error
    // 6, although the divisor is nearly zero.
    QTest::newRow("1e300 / 1e-300") << Operation(frame::divide) << 1e300 << 1e-300 << 0.0 << std::optional(6);
    QTest::newRow("1e-300 * 1e-300 underflows to 0")
        << Operation(frame::multiply) << 1e-300 << 1e-300 << 0.0 << none;
}

void TestValue::arithmetic()
{
    QFETCH(Operation, operation);
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, expected);
    QFETCH(std::optional<int>, error);

    try {
        const Value result = operation(Value::fromDouble(left), Value::fromDouble(right));
        // Reaching this line means nothing was thrown, so a row that names an error fails here.
        QVERIFY2(!error, "expected a run-time error");
        QCOMPARE(result.type(), Value::Type::Double);
        QCOMPARE(result.toDouble(), expected);
    } catch (const RuntimeError &e) {
        QVERIFY2(error, e.what());
        QCOMPARE(e.number(), *error);
    }
}

void TestValue::round_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("places");
    QTest::addColumn<double>("expected");
    QTest::addColumn<std::optional<int>>("error");

    const std::optional<int> none;
    // 0.0625 is exactly 1/16, so 62.5 thousandths is a true tie and goes to the even 62; 0.1875 is
    // 187.5 thousandths and goes up to the even 188.
    QTest::newRow("0.0625, 3: tie to even") << 0.0625 << 3 << 0.062 << none;
    QTest::newRow("0.1875, 3: tie to even") << 0.1875 << 3 << 0.188 << none;
    QTest::newRow("1.0005, 3: double below the tie") << 1.0005 << 3 << 1.0 << none;
    QTest::newRow("1.0015, 3: double above the tie") << 1.0015 << 3 << 1.002 << none;
    QTest::newRow("-0.0625, 3") << -0.0625 << 3 << -0.062 << none;
    QTest::newRow("-0.8660254, 3") << -0.8660254 << 3 << -0.866 << none;
    QTest::newRow("2.5, 0") << 2.5 << 0 << 2.0 << none;
    QTest::newRow("3.5, 0") << 3.5 << 0 << 4.0 << none;
    QTest::newRow("-2.5, 0") << -2.5 << 0 << -2.0 << none;
    // This is the largest double below 0.5. Rounding by adding 0.5 and taking the floor would give
    // 1, because the sum itself rounds up to 1.0.
    QTest::newRow("0.49999999999999994, 0") << 0.49999999999999994 << 0 << 0.0 << none;
    QTest::newRow("-0.0001, 3: signed zero") << -0.0001 << 3 << -0.0 << none;
    // Scaling this value by 1000 would overflow, yet it must come back unchanged.
    QTest::newRow("DBL_MAX, 3") << DBL_MAX << 3 << DBL_MAX << none;
    QTest::newRow("1e-320, 15") << 1e-320 << 15 << 0.0 << none;
    QTest::newRow("1.5, -1") << 1.5 << -1 << 0.0 << std::optional(5);
    QTest::newRow("1.5, 23") << 1.5 << 23 << 0.0 << std::optional(5);
}

void TestValue::round()
{
    QFETCH(double, value);
    QFETCH(int, places);
    QFETCH(double, expected);
    QFETCH(std::optional<int>, error);

    try {
        const Value result = frame::round(Value::fromDouble(value), places);
        QVERIFY2(!error, "expected a run-time error");
        // Compares bits because QCOMPARE on doubles allows a small relative difference and takes
        // -0.0 and 0.0 as equal, which would hide a lost sign in the -0.0001 row.
        QCOMPARE(std::bit_cast<quint64>(result.toDouble()), std::bit_cast<quint64>(expected));
    } catch (const RuntimeError &e) {
        QVERIFY2(error, e.what());
        QCOMPARE(e.number(), *error);
    }
}

void TestValue::integerOperand()
{
    // The angle commands divide a double by the 16-bit integer 180.
    const Value divisor = Value::fromInteger(180);
    QCOMPARE(divisor.type(), Value::Type::Integer);
    const Value r = frame::divide(Value::fromDouble(90.0), divisor);
    QCOMPARE(r.type(), Value::Type::Double);
    QCOMPARE(r.toDouble(), 0.5);
}

// How many doubles lie between a and b.
static qint64 ulpsApart(double a, double b)
{
    // Maps the sign-and-magnitude bits to integers that rise with the value: a negative double
    // becomes minus its magnitude bits, so -0.0 and 0.0 both give 0 and neighbouring doubles
    // differ by 1.
    const auto ordered = [](double d) {
        const auto bits = std::bit_cast<qint64>(d);
        return bits < 0 ? std::numeric_limits<qint64>::min() - bits : bits;
    };
    // The subtraction fits in 64 bits for values from -1 to 1, the range of sines and cosines: the
    // gap between those ends is 0x7FE0000000000000.
    return std::abs(ordered(a) - ordered(b));
}

void TestValue::angles_data()
{
    // Sines and cosines worked out with 3400 bits of pi, rounded to the nearest double.
    QTest::addColumn<double>("radians");
    QTest::addColumn<double>("sine");
    QTest::addColumn<double>("cosine");
    QTest::newRow("just beyond pi/4") << 0x1.921fb54442d19p-1 << 0x1.6a09e667f3bcdp-1 << 0x1.6a09e667f3bccp-1;
    QTest::newRow("1") << 1.0 << 0x1.aed548f090ceep-1 << 0x1.14a280fb5068cp-1;
    QTest::newRow("2") << 2.0 << 0x1.d18f6ead1b446p-1 << -0x1.aa22657537205p-2;
    QTest::newRow("3") << 3.0 << 0x1.210386db6d55bp-3 << -0x1.fae04be85e5d2p-1;
    QTest::newRow("4.5") << 4.5 << -0x1.f47ed3dc74080p-1 << -0x1.afb5b54583d6ap-3;
    QTest::newRow("2^20") << 0x1p20 << 0x1.526ccb2fc8656p-2 << 0x1.e33ada92fe2aep-1;
    QTest::newRow("1e15") << 1e15 << 0x1.b76f88136cebap-1 << -0x1.06c154609d33fp-1;
    QTest::newRow("1e22 degrees") << 1.74532925e20 << 0x1.ea7166c846dd7p-1 << -0x1.2601330710b38p-2;
    QTest::newRow("1e22") << 1e22 << -0x1.b453ab76bf397p-1 << 0x1.0be2cef01c8f4p-1;
    QTest::newRow("-1e22") << -1e22 << 0x1.b453ab76bf397p-1 << 0x1.0be2cef01c8f4p-1;
    QTest::newRow("1e300") << 1e300 << -0x1.a2c16b010e385p-1 << -0x1.2699022adc4c1p-1;
    QTest::newRow("DBL_MAX") << DBL_MAX << 0x1.452fc98b34e97p-8 << -0x1.fffe62ecfab75p-1;
    // The angle is near 2^849 but lies only about 2^-61 from a multiple of pi/2, and the cosine is
    // that remainder. Getting it right to the last bits takes more than 900 bits of pi.
    QTest::newRow("nearest to k pi/2") << 0x1.6ac5b262ca1ffp+849 << 1.0 << -0x1.14ae72e6ba22fp-61;
}

void TestValue::angles()
{
    QFETCH(double, radians);
    QFETCH(double, sine);
    QFETCH(double, cosine);
    // One step between doubles scales with the result, so the tiny cosine of the last row is held
    // as tightly as values near 1; a fixed tolerance would accept zero there.
    QVERIFY2(ulpsApart(frame::sine(radians), sine) <= 1,
             qPrintable(QString::number(frame::sine(radians), 'g', 17)));
    QVERIFY2(ulpsApart(frame::cosine(radians), cosine) <= 1,
             qPrintable(QString::number(frame::cosine(radians), 'g', 17)));
}

void TestValue::anglesOfEverySize()
{
    // glibc reduces exactly too, so the two agree to an ulp at every size.
    std::mt19937_64 random(20261222);
    // The fixed seed repeats the same angles in every run of a build, so a failure can be
    // reproduced.
    for (int i = 0; i < 100000; ++i) {
        const double fraction = 1.0 + static_cast<double>(random() >> 11) * 0x1p-52;
        // Drawing the exponent evenly gives small and huge angles equal weight; drawn evenly by
        // value, nearly all would be huge.
        const double radians =
            std::ldexp(random() % 2 ? fraction : -fraction, static_cast<int>(random() % 1024));
        if (ulpsApart(frame::sine(radians), std::sin(radians)) > 1 ||
            ulpsApart(frame::cosine(radians), std::cos(radians)) > 1)
            QFAIL(qPrintable(QString::number(radians, 'g', 17)));
    }
}

QTEST_APPLESS_MAIN(TestValue)
#include "tst_value.moc"
