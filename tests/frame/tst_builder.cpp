// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window builder on small test-only descriptions: units, a description that cannot be
// built refused at start, and a handler reaching for a control the window lacks.

#include "frame/check.h"
#include "frame/qt/controls.h"
#include "frame/qt/dispatcher.h"
#include "frame/qt/formwindow.h"
#include "frame/qt/run.h"
#include "frame/qt/units.h"

#include <QCoreApplication>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace frame;
using frame::qt::ErrorReport;
using frame::qt::FormWindow;

namespace {

void setResult(Window &form)
{
    form.label("Result").setCaption(u"done");
}

void setMissing(Window &form)
{
    form.label("Label3").setCaption(u"never");
}

void readWrongKind(Window &form)
{
    (void)form.textBox("Result"); // a label, not a text box
}

void nothing(Window &) {}

constexpr Control kGood[] = {
    button("Go", 0, u"Go", {150, 150, 1500, 450}),
    button("Missing", 1, u"Missing", {150, 750, 1500, 450}),
    button("Wrong", 2, u"Wrong", {150, 1350, 1500, 450}),
    label("Result", 3, u"", {1800, 150, 1500, 450}, {u"Arial", 9.75, 400, false, 204}, {}),
};
constexpr Click kGoodClicks[] = {{"Go", setResult}, {"Missing", setMissing}, {"Wrong", readWrongKind}};
constexpr Form kGoodForm{.name = "Form1",
                         .program = u"Test",
                         .caption = u"Form1",
                         .clientWidth = 4500,
                         .clientHeight = 3000,
                         .controls = kGood,
                         .clicks = kGoodClicks};

constexpr Control kOneButton[] = {
    button("Command1", 0, u"Go", {0, 0, 900, 450}),
};
constexpr Click kTwice[] = {{"Command1", nothing}, {"Command1", nothing}};
constexpr Form kBoundTwice{
    .name = "Form1", .program = u"Test", .caption = u"Form1", .controls = kOneButton, .clicks = kTwice};

} // namespace

class TestBuilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void units_data();
    void units();
    void colours();
    void brokenDescriptionRefused();
    void missingControlIsReported_data();
    void missingControlIsReported();
    void application();
};

void TestBuilder::application()
{
    qt::prepareApplication(kGoodForm);
    QCOMPARE(QCoreApplication::applicationName(), "Test");
    QCOMPARE(QCoreApplication::applicationVersion(), "1.00");
    QCOMPARE(QGuiApplication::desktopFileName(), "org.numerelpictavo.Test");
}

void TestBuilder::units_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("15") << 15 << 1;
    QTest::newRow("8850") << 8850 << 590;
    QTest::newRow("22") << 22 << 1;
    QTest::newRow("23") << 23 << 2;
    QTest::newRow("-240") << -240 << -16;
}

void TestBuilder::units()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(qt::toPixels(twips), pixels);
}

void TestBuilder::colours()
{
    QCOMPARE(qt::toColor(0x00C0E0FF), QColor(255, 224, 192));
    QCOMPARE(qt::toColor(0x00FF0000), QColor(0, 0, 255));
    QCOMPARE(qt::toColor(0x00C00000), QColor(0, 0, 192));
    QCOMPARE(qt::toColor(0x000000FF), QColor(255, 0, 0));
}

void TestBuilder::brokenDescriptionRefused()
{
    // The core's check decides (its table is in tst_description); the layer must ask it.
    QVERIFY_THROWS_EXCEPTION(DescriptionError, FormWindow window(kBoundTwice));
}

void TestBuilder::missingControlIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("error");
    QTest::newRow("Go") << "Go" << 0;
    QTest::newRow("Missing") << "Missing" << 424;
    QTest::newRow("Wrong") << "Wrong" << 424;
}

void TestBuilder::missingControlIsReported()
{
    QFETCH(QString, button);
    QFETCH(int, error);
    QList<ErrorReport> reports;
    qt::ScopedErrorSink sink([&](const ErrorReport &r, QWidget *) { reports.append(r); });
    FormWindow window(kGoodForm);
    QCOMPARE(window.size(), QSize(300, 200));
    window.findChild<QLabel *>("Result")->setText("before");
    QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(reports.size(), error ? 1 : 0);
    if (error) {
        QCOMPARE(reports.front().number, error);
        QCOMPARE(reports.front().title, "Test");
        QCOMPARE(reports.front().text, QString::fromUtf8("Ошибка выполнения '424':\n\nТребуется объект"));
    }
    QCOMPARE(window.findChild<QLabel *>("Result")->text(), error ? "before" : "done");
}

QTEST_MAIN(TestBuilder)
#include "tst_builder.moc"
