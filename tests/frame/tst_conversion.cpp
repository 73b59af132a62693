// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/conversion.h"
#include "frame/runtimeerror.h"

#include <QLocale>
#include <QTest>

#include <bit>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

using frame::RuntimeError;

// Checks the conversions between text and doubles in both directions: what typed text reads as,
// what a double is shown as, and whether shown text reads back. Table-driven tests pin single
// inputs to exact results or to a run-time error number, while two sweeps take locales and
// thousands of doubles through frame::textForm and then frame::textToNumber. The sweeps rest on
// one rule: a shown result keeps at most 15 significant digits, so reading it back must give the
// double nearest to the text, not the double it was made from. The metatype declaration lets a
// table column hold an optional error number.
Q_DECLARE_METATYPE(std::optional<int>)

class TestConversion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row, so the two names must change together. The last two slots have no table and loop over
    // their own values.
    void textToNumber_data();
    void textToNumber();
    void textForm_data();
    void textForm();
    void resultSeparator_data();
    void resultSeparator();
    void everyLocaleTypesBack();
    void everyResultTypesBack();
};

namespace {

// Copies by length and not up to a terminator, and takes the UTF-16 units as they are, so lone
// surrogates in the rows reach the conversion unchanged.
std::u16string u16(const QString &text)
{
    return std::u16string(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
}

// The length counts the first character too, so it must be at least 1: '1', 32767, '0' gives a 1
// and 32,766 zeros.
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

    // An empty optional marks a row that must return a number. In rows with an error number the
    // expected value is only a filler, as the conversion has to throw before it is compared.
    const std::optional<int> none;
    QTest::newRow("") << "" << 0.0 << none;
    QTest::newRow(" 12 ") << " 12 " << 12.0 << none;
    QTest::newRow("12abc") << "12abc" << 12.0 << none;
    QTest::newRow("abc") << "abc" << 0.0 << none;
    QTest::newRow("-,5") << "-,5" << -0.5 << none;
    QTest::newRow("+.25") << "+.25" << 0.25 << none;
    // Spaces between digits are passed over, and so are no-break spaces and tabs in the rows
    // below. A space does not lead on to an exponent, though: "12 e5" further down stays 12.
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
    // An exponent letter without digits after it is dropped and the number before it stands, with
    // or without a sign after the letter.
    QTest::newRow("1e") << "1e" << 1.0 << none;
    QTest::newRow("1e+") << "1e+" << 1.0 << none;
    QTest::newRow("e5") << "e5" << 0.0 << none;
    QTest::newRow("-") << "-" << 0.0 << none;
    QTest::newRow(".") << "." << 0.0 << none;
    QTest::newRow("1..2") << "1..2" << 1.0 << none;
    QTest::newRow("-7\\u066B5") << QString::fromUtf16(u"-7\u066B5") << -7.5 << none;
    // U+066B is the decimal separator wherever it stands. If the last separator won here, as it
    // does with a dot and a comma, this would read as 12.3; instead the comma ends the number at
    // 1.2.
    QTest::newRow("1\\u066B2,3") << QString::fromUtf16(u"1\u066B2,3") << 1.2 << none;

    // Digits of other scripts, as their keyboards type them; scripts may mix.
    QTest::newRow("arabic-indic 12") << QString::fromUtf16(u"\u0661\u0662") << 12.0 << none;
    QTest::newRow("arabic-indic 12\\u066B5")
        << QString::fromUtf16(u"\u0661\u0662\u066B\u0665") << 12.5 << none;
    QTest::newRow("arabic-indic 99") << QString::fromUtf16(u"\u0669\u0669") << 99.0 << none;
    QTest::newRow("persian 12.5") << QString::fromUtf16(u"\u06F1\u06F2.\u06F5") << 12.5 << none;
    QTest::newRow("persian 1\\u066C234\\u066B5")
        << QString::fromUtf16(u"\u06F1\u066C\u06F2\u06F3\u06F4\u066B\u06F5") << 1234.5 << none;
    QTest::newRow("devanagari 907") << QString::fromUtf16(u"\u096F\u0966\u096D") << 907.0 << none;
    QTest::newRow("bengali 12") << QString::fromUtf16(u"\u09E7\u09E8") << 12.0 << none;
    QTest::newRow("fullwidth 12") << QString::fromUtf16(u"\uFF11\uFF12") << 12.0 << none;
    QTest::newRow("fullwidth -0,5") << QString::fromUtf16(u"-\uFF10,\uFF15") << -0.5 << none;
    // Each of these digits takes two UTF-16 units, so the halves have to be joined before the
    // digit's value can be found.
    QTest::newRow("mathematical bold 12 (surrogates)")
        << QString::fromUtf16(u"\U0001D7CF\U0001D7D0") << 12.0 << none;
    QTest::newRow("mixed 1, arabic-indic 2, fullwidth 3")
        << QString::fromUtf16(u"1\u0662\uFF13") << 123.0 << none;
    QTest::newRow("persian exponent") << QString::fromUtf16(u"\u06F5e\u06F3") << 5000.0 << none;
    // U+065F and U+066A are the direct neighbours of the Arabic-Indic digits U+0660 to U+0669.
    // This row and the next catch a range check that is off by one at either end.
    QTest::newRow("U+065F before the arabic-indic zero") << QString::fromUtf16(u"\u065F1") << 0.0 << none;
    QTest::newRow("U+066A after the arabic-indic nine") << QString::fromUtf16(u"1\u066A2") << 1.0 << none;
    QTest::newRow("superscript two is no digit") << QString::fromUtf16(u"1\u00B2") << 1.0 << none;
    // 0xD835 and 0xDFCF are the two halves of U+1D7CF, the bold digit one. Either half alone is no
    // digit, so the 2 after it must not be read.
    QTest::newRow("lone high surrogate ends it")
        << QString::fromUtf16(u"1") + QChar(0xD835) + "2" << 1.0 << none;
    QTest::newRow("lone low surrogate ends it")
        << QString::fromUtf16(u"1") + QChar(0xDFCF) + "2" << 1.0 << none;

    // The exponent letter of a Russian layout.
    QTest::newRow("5,5\\u04353") << QString::fromUtf16(u"5,5\u04353") << 5500.0 << none;
    QTest::newRow("5,5\\u0415-3") << QString::fromUtf16(u"5,5\u0415-3") << 0.0055 << none;
    QTest::newRow("2\\u0435") << QString::fromUtf16(u"2\u0435") << 2.0 << none;

    // Direction controls, wherever they stand.
    QTest::newRow("\\u200E-7.5 (he_IL)") << QString::fromUtf16(u"\u200E-7.5") << -7.5 << none;
    QTest::newRow("\\u200F-7,5") << QString::fromUtf16(u"\u200F-7,5") << -7.5 << none;
    QTest::newRow("\\u061C- arabic-indic 7\\u066B5")
        << QString::fromUtf16(u"\u061C-\u0667\u066B\u0665") << -7.5 << none;
    QTest::newRow("-\\u200E7.5\\u200E") << QString::fromUtf16(u"-\u200E7.5\u200E") << -7.5 << none;
    QTest::newRow("1\\u200F2\\u061C3") << QString::fromUtf16(u"1\u200F2\u061C3") << 123.0 << none;
    QTest::newRow("\\u2066-7.5\\u2069") << QString::fromUtf16(u"\u2066-7.5\u2069") << -7.5 << none;
    QTest::newRow("\\u202B1e\\u200E3\\u202C")
        << QString::fromUtf16(u"\u202B1e\u200E3\u202C") << 1000.0 << none;
    // The direction mark is passed over even inside a surrogate pair, so the halves still join
    // into a bold 1 and the text reads as 11.
    QTest::newRow("a control between a pair's halves")
        << QString::fromUtf16(u"1") + QChar(0xD835) + QChar(0x200E) + QChar(0xDFCF) << 11.0 << none;
    QTest::newRow("\\u200E alone") << QString::fromUtf16(u"\u200E") << 0.0 << none;

    // Both separators: the last is the decimal one, the other groups; one used twice groups.
    QTest::newRow("-1.234,5 (de_DE)") << "-1.234,5" << -1234.5 << none;
    QTest::newRow("1,234.5 (en_US)") << "1,234.5" << 1234.5 << none;
    QTest::newRow("1.234.567,89") << "1.234.567,89" << 1234567.89 << none;
    QTest::newRow("1,234,567") << "1,234,567" << 1234567.0 << none;
    QTest::newRow("1.234.567") << "1.234.567" << 1234567.0 << none;
    QTest::newRow("1,2,3") << "1,2,3" << 123.0 << none;
    QTest::newRow("1,234 (a lone separator)") << "1,234" << 1.234 << none;
    QTest::newRow("1.234 (a lone separator)") << "1.234" << 1.234 << none;
    QTest::newRow("1,234.") << "1,234." << 1234.0 << none;
    // The second comma would turn both into group separators and give 15 if it counted. With no
    // digit after it, it ends the number, and the first comma stays decimal.
    QTest::newRow("1,5, (a group needs digits)") << "1,5," << 1.5 << none;
    // The comma groups and the first dot is decimal, so a second dot cannot be part of the number
    // and ends it at 1234.5.
    QTest::newRow("1,234.5.6") << "1,234.5.6" << 1234.5 << none;
    QTest::newRow("1,234.5,6") << "1,234.5,6" << 1234.5 << none;
    QTest::newRow("1.234\\u066B5") << QString::fromUtf16(u"1.234\u066B5") << 1234.5 << none;
    // A separator with no digits before it cannot group, so the dot is decimal and the comma ends
    // the number.
    QTest::newRow(".5,3") << ".5,3" << 0.5 << none;
    QTest::newRow("1 234.567,8") << "1 234.567,8" << 1234567.8 << none;
    QTest::newRow("1,234.5e3") << "1,234.5e3" << 1234500.0 << none;
    // A decimal separator may have no digits after it and still be followed by an exponent. In
    // "1,5,e3" below, the second comma has already ended the number, so its exponent is not read.
    QTest::newRow("1,234.e3") << "1,234.e3" << 1234000.0 << none;
    QTest::newRow("1,5,e3") << "1,5,e3" << 1.5 << none;
    // A zero stays zero whatever its exponent, so a large exponent alone must not raise the
    // overflow error.
    QTest::newRow("0e99999") << "0e99999" << 0.0 << none;
    QTest::newRow("1e-400") << "1e-400" << 0.0 << none;
    // Underflow is no error and keeps the sign. The test compares bits, so a plain 0 would fail
    // here.
    QTest::newRow("-1e-400") << "-1e-400" << -0.0 << none;
    QTest::newRow("4.9e-324") << "4.9e-324" << std::numeric_limits<double>::denorm_min() << none;
    // This is 2^53 + 1, halfway between two doubles, and the tie goes to the even one, ...992. The
    // small fraction in the next row breaks the tie upwards, to ...994.
    QTest::newRow("9007199254740993") << "9007199254740993" << 9007199254740992.0 << none;
    QTest::newRow("9007199254740993.0000000001")
        << "9007199254740993.0000000001" << 9007199254740994.0 << none;
    // Lies between the largest subnormal and the smallest normal double, where rounding has to
    // pick the right side of that border.
    QTest::newRow("2.2250738585072011e-308") << "2.2250738585072011e-308" << 2.2250738585072011e-308 << none;
    QTest::newRow("0.1") << "0.1" << 0.1 << none;
    QTest::newRow("1.7976931348623157e308") << "1.7976931348623157e308" << DBL_MAX << none;
    // What the results show for the largest doubles reads back as the largest double.
    QTest::newRow("1.79769313486232E+308") << "1.79769313486232E+308" << DBL_MAX << none;
    QTest::newRow("-1,79769313486232E+308") << "-1,79769313486232E+308" << -DBL_MAX << none;
    QTest::newRow("kLargestReadAsMax")
        << QString::fromStdU16String(std::u16string(frame::kLargestReadAsMax)) << DBL_MAX << none;
    // The same value as 1.797693134862325E+308, the largest text still read as DBL_MAX, written
    // with the decimal point elsewhere. The limit must be checked on the value and not on the
    // digits as typed or the exponent alone.
    QTest::newRow("0.1797693134862325e309") << "0.1797693134862325e309" << DBL_MAX << none;
    QTest::newRow("17976931348623250e292") << "17976931348623250e292" << DBL_MAX << none;
    QTest::newRow("1.7976931348623250000000001E+308")
        << "1.7976931348623250000000001E+308" << 0.0 << std::optional(6);
    // Cutting the digits off without noting the nonzero one at the end would leave exactly the
    // largest accepted value, and the text would read as DBL_MAX instead of failing.
    QTest::newRow("1.797693134862325E+308 and a digit past the kept ones")
        << "1.797693134862325" + QString(900, '0') + "1E+308" << 0.0 << std::optional(6);
    QTest::newRow("1.797693134862326E+308") << "1.797693134862326E+308" << 0.0 << std::optional(6);
    QTest::newRow("-1.79769313486233E+308") << "-1.79769313486233E+308" << 0.0 << std::optional(6);
    QTest::newRow("1.79769313486232E+309") << "1.79769313486232E+309" << 0.0 << std::optional(6);
    QTest::newRow("1e400") << "1e400" << 0.0 << std::optional(6);
    QTest::newRow("-1e400") << "-1e400" << 0.0 << std::optional(6);
    QTest::newRow("1.8e308") << "1.8e308" << 0.0 << std::optional(6);
    // The exponent itself is too large for a 64-bit integer. It must not wrap around while being
    // read: the positive one overflows with error 6, the negative one in the next row gives 0.
    QTest::newRow("1e99999999999999999999") << "1e99999999999999999999" << 0.0 << std::optional(6);
    QTest::newRow("1e-99999999999999999999") << "1e-99999999999999999999" << 0.0 << none;

    // A full text box: 32,767 characters.
    QTest::newRow("32767 digits") << longInput('1', 32767, '0') << 0.0 << std::optional(6);
    // Two characters, 32,764 zeros and the final 1 make up the full 32,767. The value is far below
    // the smallest subnormal and becomes 0 without an error.
    QTest::newRow("0.000...1, 32767 characters") << "0." + QString(32764, '0') + "1" << 0.0 << none;
    QTest::newRow("1.000...1 past the kept digits") << "1." + QString(2000, '0') + "1" << 1.0 << none;
    // Exactly halfway between 1 and the next double, then a nonzero digit past 800 kept
    // digits that must still round up.
    QTest::newRow("tie broken far away")
        << "1.00000000000000011102230246251565404236316680908203125" + QString(900, '0') + "1"
        << std::nextafter(1.0, 2.0) << none;
    // The same digits without the far-off 1 are exactly 1 + 2^-53, and the tie goes to the even
    // neighbour, 1.0.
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
        // Compares bits because QCOMPARE on doubles allows a small relative difference, which
        // would hide a result one step off, and because 0.0 and -0.0 compare equal as numbers.
        QCOMPARE(std::bit_cast<quint64>(result), std::bit_cast<quint64>(expected));
    } catch (const RuntimeError &e) {
        // An error in a row that expects a number fails here and shows the error's own text.
        QVERIFY2(error, e.what());
        QCOMPARE(e.number(), *error);
    }
}

void TestConversion::textForm_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("expected");

    // The sum is 0.30000000000000004 as a double. Rounding to 15 significant digits and dropping
    // the trailing zeros leaves 0.3.
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << QChar('.') << "0.3";
    QTest::newRow("1 / 3") << 1.0 / 3 << QChar('.') << "0.333333333333333";
    QTest::newRow("2 / 3") << 2.0 / 3 << QChar('.') << "0.666666666666667";
    QTest::newRow("-2 / 3") << -2.0 / 3 << QChar('.') << "-0.666666666666667";
    QTest::newRow("17") << 17.0 << QChar('.') << "17";
    QTest::newRow("2.4") << 2.4 << QChar('.') << "2.4";
    QTest::newRow("2.4 with comma") << 2.4 << QChar(',') << "2,4";
    QTest::newRow("1e15") << 1e15 << QChar('.') << "1E+15";
    QTest::newRow("123456789012345") << 123456789012345.0 << QChar('.') << "123456789012345";
    // The number is below 1e15, but rounding it to 15 digits carries to 1e15. Fixed or exponent
    // form therefore has to be chosen after rounding, not from the value itself.
    QTest::newRow("999999999999999.5 rounds up past fixed") << 999999999999999.5 << QChar('.') << "1E+15";
    QTest::newRow("1234567890123456") << 1234567890123456.0 << QChar('.') << "1.23456789012346E+15";
    // Exponent form starts below 0.0001, and the exponent is padded to at least two digits.
    QTest::newRow("0.00001") << 0.00001 << QChar('.') << "1E-05";
    QTest::newRow("0.0001") << 0.0001 << QChar('.') << "0.0001";
    QTest::newRow("-0.00012345") << -0.00012345 << QChar(',') << "-0,00012345";
    QTest::newRow("0") << 0.0 << QChar('.') << "0";
    // Negative zero is shown without its sign, so it reads back as plain 0.
    QTest::newRow("-0") << -0.0 << QChar('.') << "0";
    QTest::newRow("DBL_MAX") << DBL_MAX << QChar('.') << "1.79769313486232E+308";
    QTest::newRow("-DBL_MAX") << -DBL_MAX << QChar(',') << "-1,79769313486232E+308";
    // At 15 digits this is 2.22507385850720, and the trailing zero is dropped in exponent form as
    // well.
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
    // The function gets the decimal point as a string, as QLocale gives it, and returns a single
    // UTF-16 unit.
    QCOMPARE(QChar(frame::resultSeparator(QLocale(locale).decimalPoint().toStdU16String())), expected);
}

void TestConversion::everyLocaleTypesBack()
{
    // Whatever the user's locale, a result shown reads back as the number it shows.
    const QList<QLocale> locales =
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
    // Keeps the loop from passing on an empty or very short list of locales.
    QVERIFY(locales.size() > 100);
    for (const QLocale &locale : locales) {
        const QString point = locale.decimalPoint();
        const char16_t separator = frame::resultSeparator(point.toStdU16String());
        // The separator is the locale's own decimal point, or a dot in its place. It must not be
        // some third character.
        QVERIFY2(QString(QChar(separator)) == point || separator == u'.', qPrintable(locale.name()));
        // Between them the values cover both signs, a fraction cut at 15 digits, and exponent form
        // with positive and negative exponents.
        for (double value : {-7.5, 1.0 / 3, 1234567890123456.0, -1.5e-7, -2.5e300}) {
            const frame::Value shown = frame::Value::fromDouble(value);
            // Compares with the dotted text read back, not with the value: 1/3 is shown as
            // 0.333333333333333, which is a different double.
            QCOMPARE(frame::textToNumber(frame::textForm(shown, separator)),
                     frame::textToNumber(frame::textForm(shown, u'.')));
        }
    }
}

void TestConversion::everyResultTypesBack()
{
    // Doubles of every exponent and both signs from raw bit patterns, and the edges: the ends of
    // the range, the subnormals, every double shown as DBL_MAX is, and the doubles either side
    // of each power of ten, where the 15-digit form gains a digit.
    std::vector<double> values = {DBL_MIN, std::nextafter(DBL_MIN, 0.0),
                                  std::numeric_limits<double>::denorm_min(),
                                  2 * std::numeric_limits<double>::denorm_min(), 0.0};
    // Steps down one double at a time until the text changes. Doubles here lie about 2E+292 apart,
    // so those ending in ...3157, ...3155, ...3153 and ...3151 round up to ...32 at 15 digits, and
    // the next, ...3149, rounds to ...31.
    for (double d = DBL_MAX; frame::textForm(frame::Value::fromDouble(d), u'.') == u"1.79769313486232E+308";
         d = std::nextafter(d, 0.0))
        values.push_back(d);
    QCOMPARE(values.size(), 5u + 4u); // DBL_MAX and the three below it
    // The bounds are the smallest and largest powers of ten whose nearest double is neither zero
    // nor infinite. The double just below 1e15, for example, is already shown as 1E+15.
    for (int exponent = -323; exponent <= 308; ++exponent) {
        const std::string text = "1e" + std::to_string(exponent);
        double power = 0;
        std::from_chars(text.data(), text.data() + text.size(), power);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, DBL_MAX)});
    }
    // The fixed seed gives the same values on each run, so a failure can be repeated.
    std::mt19937_64 random(20261222);
    for (int i = 0; i < 50000; ++i) {
        // Random bits spread the values evenly over the exponents, where a uniform range of
        // numbers would give almost only large ones. Infinities and NaNs also come up and are
        // skipped.
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d))
            values.push_back(d);
    }
    // The count is taken before the loop because the loop appends to the same vector and would
    // otherwise never reach its end. Indexing stays valid when the vector reallocates; iterators
    // would not.
    for (std::size_t i = 0, n = values.size(); i < n; ++i)
        values.push_back(-values[i]);

    for (double d : values) {
        const frame::Value value = frame::Value::fromDouble(d);
        // The nearest double to the text shown, or the largest for those shown as it.
        const std::u16string dotted = frame::textForm(value, u'.');
        // The dotted form of a finite number uses ASCII characters only, so narrowing loses
        // nothing, and std::from_chars needs a dot whatever the locale.
        const std::string ascii(dotted.begin(), dotted.end());
        double nearest = 0;
        // 1.79769313486232E+308 lies above DBL_MAX, so std::from_chars reports it as out of range
        // and leaves the result untouched. The largest double with the sign of the original is
        // expected instead.
        if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), nearest).ec ==
            std::errc::result_out_of_range)
            nearest = std::copysign(DBL_MAX, d);
        // The expected double comes from the dotted text once, and the text with each separator
        // must read back as that same double.
        for (char16_t separator : {u'.', u',', u'\u066B'}) {
            const std::u16string text = frame::textForm(value, separator);
            double back = 0;
            try {
                back = frame::textToNumber(text);
            } catch (const RuntimeError &e) {
                QFAIL(qPrintable(QString::fromStdU16String(text) + ": " + e.what()));
            }
            // Two checks: the number read must match the independent parse bit for bit, and
            // showing it again must give the same text, so a result typed back in does not drift.
            if (std::bit_cast<quint64>(back) != std::bit_cast<quint64>(nearest) ||
                frame::textForm(frame::Value::fromDouble(back), separator) != text)
                QFAIL(qPrintable(QString::fromStdU16String(text) + " reads back as " +
                                 QString::number(back, 'g', 17)));
        }
    }
}

// Runs the tests without creating an application object; nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestConversion)
#include "tst_conversion.moc"
