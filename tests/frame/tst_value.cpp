// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/runtimeerror.h"
#include "frame/value.h"

#include <QTest>

#include <bit>
#include <cfloat>
#include <optional>

using frame::RuntimeError;
using frame::Value;

Q_DECLARE_METATYPE(std::optional<int>)

class TestValue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void arithmetic_data();
    void arithmetic();
    void round_data();
    void round();
    void integerOperand();
};

using Operation = Value (*)(const Value &, const Value &);
Q_DECLARE_METATYPE(Operation)

void TestValue::arithmetic_data()
{
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("expected");
    QTest::addColumn<std::optional<int>>("error");

    const std::optional<int> none;
    QTest::newRow("12 + 5") << Operation(frame::add) << 12.0 << 5.0 << 17.0 << none;
    QTest::newRow("12 - 5") << Operation(frame::subtract) << 12.0 << 5.0 << 7.0 << none;
    QTest::newRow("12 * 5") << Operation(frame::multiply) << 12.0 << 5.0 << 60.0 << none;
    QTest::newRow("12 / 5") << Operation(frame::divide) << 12.0 << 5.0 << 2.4 << none;
    QTest::newRow("5 / 12") << Operation(frame::divide) << 5.0 << 12.0 << 5.0 / 12 << none;
    QTest::newRow("1 / 0") << Operation(frame::divide) << 1.0 << 0.0 << 0.0 << std::optional(11);
    QTest::newRow("1 / -0") << Operation(frame::divide) << 1.0 << -0.0 << 0.0 << std::optional(11);
    QTest::newRow("0 / 0") << Operation(frame::divide) << 0.0 << 0.0 << 0.0 << std::optional(11);
    QTest::newRow("DBL_MAX + DBL_MAX")
        << Operation(frame::add) << DBL_MAX << DBL_MAX << 0.0 << std::optional(6);
    QTest::newRow("-DBL_MAX - DBL_MAX")
        << Operation(frame::subtract) << -DBL_MAX << DBL_MAX << 0.0 << std::optional(6);
    QTest::newRow("1e200 * 1e200") << Operation(frame::multiply) << 1e200 << 1e200 << 0.0 << std::optional(6);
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
    QTest::newRow("0.0625, 3: tie to even") << 0.0625 << 3 << 0.062 << none;
    QTest::newRow("0.1875, 3: tie to even") << 0.1875 << 3 << 0.188 << none;
    QTest::newRow("1.0005, 3: double below the tie") << 1.0005 << 3 << 1.0 << none;
    QTest::newRow("1.0015, 3: double above the tie") << 1.0015 << 3 << 1.002 << none;
    QTest::newRow("-0.0625, 3") << -0.0625 << 3 << -0.062 << none;
    QTest::newRow("-0.8660254, 3") << -0.8660254 << 3 << -0.866 << none;
    QTest::newRow("2.5, 0") << 2.5 << 0 << 2.0 << none;
    QTest::newRow("3.5, 0") << 3.5 << 0 << 4.0 << none;
    QTest::newRow("-2.5, 0") << -2.5 << 0 << -2.0 << none;
    QTest::newRow("0.49999999999999994, 0") << 0.49999999999999994 << 0 << 0.0 << none;
    QTest::newRow("-0.0001, 3: signed zero") << -0.0001 << 3 << -0.0 << none;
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

QTEST_APPLESS_MAIN(TestValue)
#include "tst_value.moc"
