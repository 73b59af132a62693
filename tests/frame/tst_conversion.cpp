// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/conversion.h"
#include "frame/runtimeerror.h"

#include <QLocale>
#include <QTest>

#include <bit>
#include <cfloat>
#include <cmath>
#include <optional>

using frame::RuntimeError;

Q_DECLARE_METATYPE(std::optional<int>)

class TestConversion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textToNumber_data();
    void textToNumber();
    void textForm_data();
    void textForm();
    void resultSeparator_data();
    void resultSeparator();
    void everyLocaleTypesBack();
};

namespace {

std::u16string u16(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
}

QString longInput(QChar first, qsizetype length, QChar rest)
{
    return QString(first) + QString(length - 1, rest);
}

} // namespace

void TestConversion::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::addColumn<std::optional<int>>("error"); // run-time error number, if any

    const std::optional<int> none;
    QTest::newRow("") << "" << 0.0 << none;
    QTest::newRow(" 12 ") << " 12 " << 12.0 << none;
    QTest::newRow("12abc") << "12abc" << 12.0 << none;
    QTest::newRow("abc") << "abc" << 0.0 << none;
    QTest::newRow("-,5") << "-,5" << -0.5 << none;
    QTest::newRow("+.25") << "+.25" << 0.25 << none;
    QTest::newRow("1 000,5") << "1 000,5" << 1000.5 << none;
    QTest::newRow("1 000 000") << "1 000 000" << 1e6 << none;
    QTest::newRow("1\\u00A0000\\u202F000\\t5")
        << QString::fromUtf16(u"1\u00A0000\u202F000\t5") << 10000005.0 << none;
    QTest::newRow("\\n\\t7") << "\n\t7" << 7.0 << none;
    QTest::newRow("12 e5") << "12 e5" << 12.0 << none;
    QTest::newRow("12 abc 3") << "12 abc 3" << 12.0 << none;
    QTest::newRow("\\u22123") << QString::fromUtf16(u"\u22123") << -3.0 << none;
    QTest::newRow("2.5E3") << "2.5E3" << 2500.0 << none;
    QTest::newRow("2.5e-3") << "2.5e-3" << 0.0025 << none;
    QTest::newRow("1e") << "1e" << 1.0 << none;
    QTest::newRow("1e+") << "1e+" << 1.0 << none;
    QTest::newRow("e5") << "e5" << 0.0 << none;
    QTest::newRow("-") << "-" << 0.0 << none;
    QTest::newRow(".") << "." << 0.0 << none;
    QTest::newRow("1,2,3") << "1,2,3" << 1.2 << none;
    QTest::newRow("1..2") << "1..2" << 1.0 << none;
    QTest::newRow("-7\\u066B5") << QString::fromUtf16(u"-7\u066B5") << -7.5 << none;
    QTest::newRow("1\\u066B2,3") << QString::fromUtf16(u"1\u066B2,3") << 1.2 << none;
    QTest::newRow("fullwidth digits") << QString::fromUtf16(u"\uFF11\uFF12") << 0.0 << none;
    QTest::newRow("arabic-indic digits") << QString::fromUtf16(u"\u0661\u0662") << 0.0 << none;
    QTest::newRow("0e99999") << "0e99999" << 0.0 << none;
    QTest::newRow("1e-400") << "1e-400" << 0.0 << none;
    QTest::newRow("-1e-400") << "-1e-400" << -0.0 << none;
    QTest::newRow("4.9e-324") << "4.9e-324" << std::numeric_limits<double>::denorm_min() << none;
    QTest::newRow("9007199254740993") << "9007199254740993" << 9007199254740992.0 << none;
    QTest::newRow("9007199254740993.0000000001")
        << "9007199254740993.0000000001" << 9007199254740994.0 << none;
    QTest::newRow("2.2250738585072011e-308") << "2.2250738585072011e-308" << 2.2250738585072011e-308 << none;
    QTest::newRow("0.1") << "0.1" << 0.1 << none;
    QTest::newRow("1.7976931348623157e308") << "1.7976931348623157e308" << DBL_MAX << none;
    QTest::newRow("1e400") << "1e400" << 0.0 << std::optional(6);
    QTest::newRow("-1e400") << "-1e400" << 0.0 << std::optional(6);
    QTest::newRow("1.8e308") << "1.8e308" << 0.0 << std::optional(6);
    QTest::newRow("1e99999999999999999999") << "1e99999999999999999999" << 0.0 << std::optional(6);
    QTest::newRow("1e-99999999999999999999") << "1e-99999999999999999999" << 0.0 << none;

    // A full text box: 32,767 characters.
    QTest::newRow("32767 digits") << longInput('1', 32767, '0') << 0.0 << std::optional(6);
    QTest::newRow("0.000...1, 32767 characters") << "0." + QString(32764, '0') + "1" << 0.0 << none;
    QTest::newRow("1.000...1 past the kept digits") << "1." + QString(2000, '0') + "1" << 1.0 << none;
    // Exactly halfway between 1 and the next double, then a nonzero digit past 800 kept
    // digits that must still round up.
    QTest::newRow("tie broken far away")
        << "1.00000000000000011102230246251565404236316680908203125" + QString(900, '0') + "1"
        << std::nextafter(1.0, 2.0) << none;
    QTest::newRow("exact tie to even")
        << "1.00000000000000011102230246251565404236316680908203125" << 1.0 << none;
    QTest::newRow("32767 spaces") << QString(32767, ' ') << 0.0 << none;
}

void TestConversion::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QFETCH(std::optional<int>, error);

    try {
        const double result = frame::textToNumber(u16(text));
        QVERIFY2(!error, "expected a run-time error");
        QCOMPARE(std::bit_cast<quint64>(result), std::bit_cast<quint64>(expected));
    } catch (const RuntimeError &e) {
        QVERIFY2(error, e.what());
        QCOMPARE(e.number(), *error);
    }
}

void TestConversion::textForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QChar('.') << "0.3";
    QTest::newRow("1 / 3") << 1.0 / 3 << QChar('.') << "0.333333333333333";
    QTest::newRow("2 / 3") << 2.0 / 3 << QChar('.') << "0.666666666666667";
    QTest::newRow("-2 / 3") << -2.0 / 3 << QChar('.') << "-0.666666666666667";
    QTest::newRow("17") << 17.0 << QChar('.') << "17";
    QTest::newRow("2.4") << 2.4 << QChar('.') << "2.4";
    QTest::newRow("2.4 with comma") << 2.4 << QChar(',') << "2,4";
    QTest::newRow("1e15") << 1e15 << QChar('.') << "1E+15";
    QTest::newRow("123456789012345") << 123456789012345.0 << QChar('.') << "123456789012345";
    QTest::newRow("999999999999999.5 rounds up past fixed") << 999999999999999.5 << QChar('.') << "1E+15";
    QTest::newRow("1234567890123456") << 1234567890123456.0 << QChar('.') << "1.23456789012346E+15";
    QTest::newRow("0.00001") << 0.00001 << QChar('.') << "1E-05";
    QTest::newRow("0.0001") << 0.0001 << QChar('.') << "0.0001";
    QTest::newRow("-0.00012345") << -0.00012345 << QChar(',') << "-0,00012345";
    QTest::newRow("0") << 0.0 << QChar('.') << "0";
    QTest::newRow("-0") << -0.0 << QChar('.') << "0";
    QTest::newRow("DBL_MAX") << DBL_MAX << QChar('.') << "1.79769313486232E+308";
    QTest::newRow("-DBL_MAX") << -DBL_MAX << QChar(',') << "-1,79769313486232E+308";
    QTest::newRow("DBL_MIN") << DBL_MIN << QChar('.') << "2.2250738585072E-308";
    QTest::newRow("denorm_min") << std::numeric_limits<double>::denorm_min() << QChar('.')
                                << "4.94065645841247E-324";
    QTest::newRow("1e100") << 1e100 << QChar('.') << "1E+100";
    QTest::newRow("1.5e-7") << 1.5e-7 << QChar(',') << "1,5E-07";
}

void TestConversion::textForm()
{
    QFETCH(double, value);
    QFETCH(QChar, separator);
    QFETCH(QString, expected);

    const std::u16string text = frame::textForm(frame::Value::fromDouble(value), separator.unicode());
    QCOMPARE(QString::fromStdU16String(text), expected);
}

void TestConversion::resultSeparator_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QChar>("expected");

    QTest::newRow("C") << "C" << QChar('.');
    QTest::newRow("en_US") << "en_US" << QChar('.');
    QTest::newRow("ru_RU") << "ru_RU" << QChar(',');
    QTest::newRow("ar_EG") << "ar_EG" << QChar(0x066B);
    QTest::newRow("fa_IR") << "fa_IR" << QChar(0x066B);
}

void TestConversion::resultSeparator()
{
    QFETCH(QString, locale);
    QFETCH(QChar, expected);
    QCOMPARE(QChar(frame::resultSeparator(QLocale(locale).decimalPoint().toStdU16String())), expected);
}

void TestConversion::everyLocaleTypesBack()
{
    // Whatever the user's locale, a result shown reads back as the number it shows.
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    QVERIFY(locales.size() > 100);
    for (const QLocale &locale : locales) {
        const QString point = locale.decimalPoint();
        const char16_t separator = frame::resultSeparator(point.toStdU16String());
        QVERIFY2(QString(QChar(separator)) == point || separator == u'.', qPrintable(locale.name()));
        for (double value : {-7.5, 1.0 / 3, 1234567890123456.0, -1.5e-7, -2.5e300}) {
            const frame::Value shown = frame::Value::fromDouble(value);
            QCOMPARE(frame::textToNumber(frame::textForm(shown, separator)),
                     frame::textToNumber(frame::textForm(shown, u'.')));
        }
    }
}

QTEST_APPLESS_MAIN(TestConversion)
#include "tst_conversion.moc"
