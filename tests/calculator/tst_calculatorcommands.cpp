// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The six commands, clicked through the real window and the frame's dispatcher.

#include "calculator/form.h"
#include "frame/conversion.h"
#include "frame/qt/dispatcher.h"
#include "frame/qt/formwindow.h"
#include "frame/qt/units.h"
#include "tests/support/formfixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using frame::qt::ErrorReport;
using frame::qt::FormWindow;

// Drives the calculator as a user does: text goes into the boxes, a button is clicked, then the
// result label and the reported errors are compared. Most tests write a marker into the label
// first, so a command that fails without touching it can be told from one that wrote a result. The
// window and the list of reports come from the fixture, opened before and closed after each run.
// The data functions hold the inputs, and the last test swaps in a window that lacks its result
// labels.
class TestCalculatorCommands : public QObject, private formtest::FormFixture {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void arithmetic_data();
    void arithmetic();
    void angle_data();
    void angle();
    void errorReport();
    void repeatedClick();
    void clicksBehindErrorReport();
    void localeSeparator();
    void badInput_data();
    void badInput();
    void pastedLineBreak();
    void pastedLongNumber();
    void missingResultLabel_data();
    void missingResultLabel();

private:
    void type(const char *box, const QString &text);
    void click(const char *button);
    QString caption(const char *label);
};

// Qt Test calls this before each test function and, where there is data, before each row;
// cleanup() follows each of them.
void TestCalculatorCommands::init()
{
    open(calculator::form());
}

void TestCalculatorCommands::cleanup()
{
    close();
}

// Replaces the whole text at once, without key events. A failed QVERIFY leaves only this helper,
// not the test that called it, though the test is still marked as failed.
void TestCalculatorCommands::type(const char *box, const QString &text)
{
    auto *edit = m_window->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    edit->setText(text);
}

void TestCalculatorCommands::click(const char *button)
{
    auto *widget = m_window->findChild<QPushButton *>(button);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// A missing label gives a text such as "<no Label3>", so the comparison fails with a readable
// value instead of a crash on a null pointer.
QString TestCalculatorCommands::caption(const char *label)
{
    auto *widget = m_window->findChild<QLabel *>(label);
    return widget ? widget->text() : QStringLiteral("<no %1>").arg(label);
}

void TestCalculatorCommands::arithmetic_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected"); // Label3 afterwards
    QTest::addColumn<int>("error");        // 0: none reported

    // Label3 shows "previous" before each click, so a failed command must leave it.
    // clang-format off
    QTest::newRow("12 + 5")        << "12"      << "5"     << "Command1" << "17"                << 0;
    // 5 and 12 are used in both orders, so swapped operands show up: 12 - 5 is 7, but 5 - 12 is
    // -7.
    QTest::newRow("12 - 5")        << "12"      << "5"     << "Command3" << "7"                 << 0;
    QTest::newRow("12 * 5")        << "12"      << "5"     << "Command4" << "60"                << 0;
    QTest::newRow("12 / 5")        << "12"      << "5"     << "Command2" << "2.4"               << 0;
    QTest::newRow("5 + 12")        << "5"       << "12"    << "Command1" << "17"                << 0;
    QTest::newRow("5 - 12")        << "5"       << "12"    << "Command3" << "-7"                << 0;
    QTest::newRow("5 * 12")        << "5"       << "12"    << "Command4" << "60"                << 0;
    // Results show at most 15 significant digits: 5 / 12 is 0.41666..., rounded to
    // 0.416666666666667.
    QTest::newRow("5 / 12")        << "5"       << "12"    << "Command2" << "0.416666666666667" << 0;
    // An empty box counts as 0, which is also why 1 / empty below is a division by zero.
    QTest::newRow("empty + empty") << ""        << ""      << "Command1" << "0"                 << 0;
    // In binary doubles the sum is 0.30000000000000004; rounding to 15 digits gives 0.3.
    QTest::newRow("0.1 + 0.2")     << "0.1"     << "0.2"   << "Command1" << "0.3"               << 0;
    QTest::newRow("1 / 3")         << "1"       << "3"     << "Command2" << "0.333333333333333" << 0;
    // The space is skipped and the comma read as the decimal separator: 1000.5 * 2 = 2001.
    QTest::newRow("1 000,5 * 2")   << "1 000,5" << "2"     << "Command4" << "2001"              << 0;
    // Text that does not start with a number is worth 0, so this is 0 - 3, not an error.
    QTest::newRow("abc - 3")       << "abc"     << "3"     << "Command3" << "-3"                << 0;
    QTest::newRow("1 / 0")         << "1"       << "0"     << "Command2" << "previous"          << 11;
    // 0 / 0 is reported with the same number as 1 / 0.
    QTest::newRow("0 / 0")         << "0"       << "0"     << "Command2" << "previous"          << 11;
    QTest::newRow("1 / empty")     << "1"       << ""      << "Command2" << "previous"          << 11;
    // Both numbers can be read, but 1e309 is above the largest double, about 1.8e308, so the
    // result overflows.
    QTest::newRow("1e308 * 10")    << "1e308"   << "10"    << "Command4" << "previous"          << 6;
    QTest::newRow("1e308 + 1e308") << "1e308"   << "1e308" << "Command1" << "previous"          << 6;
    // Here the typed number itself is too large, so reading it fails before any addition. The next
    // row does the same in the second box.
    QTest::newRow("1e400 + 1")     << "1e400"   << "1"     << "Command1" << "previous"          << 6;
    QTest::newRow("1 + 1e400")     << "1"       << "1e400" << "Command1" << "previous"          << 6;
    // clang-format on
}

void TestCalculatorCommands::arithmetic()
{
    QFETCH(QString, left);
    QFETCH(QString, right);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    QFETCH(int, error);

    m_window->findChild<QLabel *>("Label3")->setText("previous");
    type("Text1", left);
    type("Text2", right);
    // The temporary byte array lives until the end of the whole statement, so the pointer it
    // converts to stays valid during the click.
    click(button.toLatin1());

    compareOutcome(caption("Label3"), expected, error);
    // The boxes keep what was typed.
    QCOMPARE(m_window->findChild<QLineEdit *>("Text1")->text(), left);
}

void TestCalculatorCommands::angle_data()
{
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("sine");
    QTest::addColumn<QString>("cosine");
    QTest::addColumn<int>("error");

    // clang-format off
    QTest::newRow("0")                       << "0"     << "0"        << "1"        << 0;
    // Angle results are rounded to three decimals: cos 30° is 0.8660254, shown as 0.866.
    QTest::newRow("30")                      << "30"    << "0.5"      << "0.866"    << 0;
    QTest::newRow("60")                      << "60"    << "0.866"    << "0.5"      << 0;
    // With pi as a double, the cosine of 90° comes out near 6e-17 rather than 0; the rounding
    // makes it "0".
    QTest::newRow("90")                      << "90"    << "1"        << "0"        << 0;
    QTest::newRow("180")                     << "180"   << "0"        << "-1"       << 0;
    QTest::newRow("270")                     << "270"   << "-1"       << "0"        << 0;
    QTest::newRow("-45")                     << "-45"   << "-0.707"   << "0.707"    << 0;
    QTest::newRow("empty")                   << ""      << "0"        << "1"        << 0;
    // 1e308 can be read, but times pi it is about 3.1e308, beyond a double, so both commands fail
    // and leave the label alone.
    QTest::newRow("1e308: pi * x overflows") << "1e308" << "previous" << "previous" << 6;
    // clang-format on
}

void TestCalculatorCommands::angle()
{
    QFETCH(QString, degrees);
    QFETCH(QString, sine);
    QFETCH(QString, cosine);
    QFETCH(int, error);

    type("Text3", degrees);
    m_window->findChild<QLabel *>("Label8")->setText("previous");
    click("Command6");
    QCOMPARE(caption("Label8"), sine);
    // Set again, so that the cosine command has to write its own value and cannot pass on what the
    // sine command left.
    m_window->findChild<QLabel *>("Label8")->setText("previous");
    click("Command7");
    // Both commands gave their value or the error.
    compareOutcome(caption("Label8"), cosine, error, 2);
    // The angle commands never touch the arithmetic result.
    QCOMPARE(caption("Label3"), QString());
}

void TestCalculatorCommands::errorReport()
{
    type("Text1", "12");
    type("Text2", "5");
    click("Command1");
    type("Text2", "0");
    click("Command2");

    // 12 + 5 put 17 there; the failed 12 / 0 must leave it standing and add exactly one report.
    QCOMPARE(caption("Label3"), "17");
    QCOMPARE(m_reports.size(), 1);
    QCOMPARE(m_reports.front().title, "Numerel");
    QCOMPARE(m_reports.front().text, QString::fromUtf8("Ошибка выполнения '11':\n\nДеление на ноль"));
    // The program goes on: the next click works.
    type("Text2", "4");
    click("Command2");
    QCOMPARE(caption("Label3"), "3");
}

void TestCalculatorCommands::clicksBehindErrorReport()
{
    // A screen reader's "activate" reaches the buttons while the box is open, as a click()
    // from inside the report does; none of them may run.
    int opened = 0;
    // The sink is called in place of the error box, so the clicks in it happen while the first
    // command is still reporting its error.
    frame::qt::ScopedErrorSink sink([&](const ErrorReport &, QWidget *) {
        // A nested click that did run and fail would come back here; returning at once stops
        // endless recursion, and the count above 1 fails the test.
        if (++opened > 1)
            return;
        // Valid inputs, so that a nested command that did run would show: Command1 would write 5
        // into Label3, and Command6 would write 0.5 into Label8.
        type("Text2", "4");
        type("Text3", "30");
        for (const char *button : {"Command2", "Command2", "Command1", "Command6", "Command7", "Command5"})
            m_window->findChild<QPushButton *>(button)->click();
    });
    // Command5 is among the nested clicks; the spy shows whether it got through.
    QSignalSpy ended(m_window.get(), &FormWindow::endRequested);
    type("Text1", "1");
    type("Text2", "0");
    click("Command2");
    QCOMPARE(opened, 1);
    QCOMPARE(caption("Label3"), QString());
    QCOMPARE(caption("Label8"), QString());
    QCOMPARE(ended.count(), 0);
    // Once it is closed, commands run again.
    click("Command2");
    // The sink left 4 in Text2, so this is 1 / 4.
    QCOMPARE(caption("Label3"), "0.25");
}

// The result is worked out from the boxes each time, not from the label: 2 - 3 stays -1, where a
// running total would reach -4.
void TestCalculatorCommands::repeatedClick()
{
    type("Text1", "2");
    type("Text2", "3");
    click("Command3");
    QCOMPARE(caption("Label3"), "-1");
    click("Command3");
    QCOMPARE(caption("Label3"), "-1");
}

void TestCalculatorCommands::localeSeparator()
{
    // Results take the window's separator, the user's locale's unless set.
    QCOMPARE(m_window->decimalSeparator(), QLocale::system().decimalPoint().front().unicode());
    // Russian writes a decimal comma, so both the arithmetic result and the rounded sine must
    // change to it.
    m_window->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    type("Text1", "1,5");
    type("Text2", "1");
    click("Command1");
    QCOMPARE(caption("Label3"), "2,5");
    type("Text3", "45");
    click("Command6");
    QCOMPARE(caption("Label8"), "0,707");
}

void TestCalculatorCommands::badInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // Label3 after Text1 + 0
    QTest::addColumn<int>("error");

    // clang-format off
    QTest::newRow("32767 digits")                   << "1" + QString(32766, '0')           << "previous" << 6;
    // 32767 characters holding a value far below the smallest double: it becomes 0 without an
    // error.
    QTest::newRow("32767 digits after a point")     << "0." + QString(32764, '0') + "1"    << "0"        << 0;
    QTest::newRow("32766 digits then a point")      << QString(32766, '0') + "."           << "0"        << 0;
    // So many nines after the comma round to exactly 1.
    QTest::newRow("40000 characters")               << "0," + QString(39997, '9')          << "1"        << 0;
    // The 7 comes after 40000 zeros, so reading only a first part of the text would give 0.
    QTest::newRow("40000 zeros, then 7")            << QString(40000, '0') + "7"           << "7"        << 0;
    QTest::newRow("32767 spaces")                   << QString(32767, ' ')                 << "0"        << 0;
    // Digits of other scripts count by their value: these are one and two.
    QTest::newRow("arabic-indic digits")            << QString::fromUtf16(u"\u0661\u0662") << "12"       << 0;
    QTest::newRow("full-width digits")              << QString::fromUtf16(u"\uFF11\uFF12") << "12"       << 0;
    // U+200E is an invisible left-to-right mark; it must not hide the minus sign after it.
    QTest::newRow("\\u200E-7.5")                    << QString::fromUtf16(u"\u200E-7.5")    << "-7.5"     << 0;
    // Half of a surrogate pair is no character and ends the number: in front of the 5 it leaves 0,
    // after the 5 in the next row it leaves 5.
    QTest::newRow("lone surrogate")                 << QString(QChar(0xD800)) + "5"        << "0"        << 0;
    QTest::newRow("5, lone surrogate")              << "5" + QString(QChar(0xDC00))        << "5"        << 0;
    QTest::newRow("-")                              << "-"                                 << "0"        << 0;
    QTest::newRow(".")                              << "."                                 << "0"        << 0;
    QTest::newRow(",")                              << ","                                 << "0"        << 0;
    QTest::newRow("e5")                             << "e5"                                << "0"        << 0;
    // An exponent without digits is dropped and the 1 before it is kept.
    QTest::newRow("1e")                             << "1e"                                << "1"        << 0;
    QTest::newRow("1e+")                            << "1e+"                               << "1"        << 0;
    // One comma is a decimal separator, but with several none of them is, and the digits run
    // together as 123. A second point instead ends the number, as the next row shows.
    QTest::newRow("1,2,3")                          << "1,2,3"                             << "123"      << 0;
    QTest::newRow("1..2")                           << "1..2"                              << "1"        << 0;
    QTest::newRow("1e308")                          << "1e308"                             << "1E+308"   << 0;
    // The largest double shows as this text, rounded slightly up at 15 digits. It must still be
    // read back, while one more in the last digit, in the next row, overflows.
    QTest::newRow("1.79769313486232E+308")          << "1.79769313486232E+308"             << "1.79769313486232E+308" << 0;
    QTest::newRow("1.79769313486233E+308")          << "1.79769313486233E+308"             << "previous" << 6;
    // Too small for a double: it becomes 0, shown without a minus sign.
    QTest::newRow("-1e-400")                        << "-1e-400"                           << "0"        << 0;
    // clang-format on
}

void TestCalculatorCommands::badInput()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(int, error);

    m_window->findChild<QLabel *>("Label3")->setText("previous");
    type("Text1", text);
    type("Text2", "0");
    QCOMPARE(m_window->findChild<QLineEdit *>("Text1")->text().size(), text.size()); // no limit
    click("Command1");
    compareOutcome(caption("Label3"), expected, error);

    // The program goes on.
    type("Text1", "2");
    // Text2 still holds 0, so the product is 0 and replaces whatever the row left in the label.
    click("Command4");
    QCOMPARE(caption("Label3"), "0");
}

void TestCalculatorCommands::pastedLineBreak()
{
    // The box keeps a pasted line break as it came; the number ends at it.
    auto *text1 = m_window->findChild<QLineEdit *>("Text1");
    QGuiApplication::clipboard()->setText("12\n34");
    text1->setFocus();
    text1->paste();
    type("Text2", "1");
    click("Command1");
    QCOMPARE(text1->text(), "12\n34");
    // 12 + 1. If the line break were skipped like a space, the sum would be 1235.
    QCOMPARE(caption("Label3"), "13");
    QCOMPARE(m_reports.size(), 0);
}

namespace {

// Numerel's window without its result labels: every write of a result must fail loudly.
struct WithoutResults {
    WithoutResults()
    {
        for (const frame::Control &c : calculator::form().controls)
            if (c.name != "Label3" && c.name != "Label8")
                controls.push_back(c);
        // Everything but the list of controls stays as it is in the real description, including
        // the clicks, so the buttons still run their commands.
        form = calculator::form();
        form.controls = controls;
    }
    std::vector<frame::Control> controls;
    frame::Form form;
};

} // namespace

void TestCalculatorCommands::pastedLongNumber()
{
    // Pasted with the keys, past any limit a line edit has of its own.
    auto *text1 = m_window->findChild<QLineEdit *>("Text1");
    const QString number = QString(40000, '0') + "7";
    QGuiApplication::clipboard()->setText(number);
    text1->setFocus();
    // Ctrl+V goes through the box's own key handling, which setText() in type() would bypass.
    QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text1->text(), number);
    type("Text2", "0");
    click("Command1");
    QCOMPARE(caption("Label3"), "7");
    QCOMPARE(m_reports.size(), 0);
}

void TestCalculatorCommands::missingResultLabel_data()
{
    QTest::addColumn<QString>("button");
    // The commands that write a result; Command5 ends the program and needs no label.
    for (const char *button : {"Command1", "Command2", "Command3", "Command4", "Command6", "Command7"})
        QTest::newRow(button) << button;
}

void TestCalculatorCommands::missingResultLabel()
{
    QFETCH(QString, button);
    // Static, because m_window is a member and outlives this function: the description it was
    // built from must still exist when cleanup() runs.
    static const WithoutResults description;
    m_window = std::make_unique<FormWindow>(description.form);
    // The inputs suit all six commands, so the missing label is the only thing left to fail.
    type("Text1", "12");
    type("Text2", "5");
    type("Text3", "30");
    click(button.toLatin1());
    QCOMPARE(m_reports.size(), 1);
    QCOMPARE(m_reports.front().number, 424);
}

// Makes the application object and runs the private slots as tests. The .moc include after it is
// needed because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestCalculatorCommands)
#include "tst_calculatorcommands.moc"
