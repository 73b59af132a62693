// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window builder on small test-only descriptions: units, the plan realised, a description
// that cannot be built refused at start, a handler reaching for a control the window lacks,
// and a handler that ends the program and goes on.

#include "frame/check.h"
#include "frame/qt/controls.h"
#include "frame/qt/dispatcher.h"
#include "frame/qt/formwindow.h"
#include "frame/qt/run.h"
#include "frame/qt/units.h"
#include "tests/support/brokenforms.h"

#include <QCoreApplication>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <iterator>

using namespace frame;
using frame::qt::ErrorReport;
using frame::qt::FormWindow;

namespace {

// Builds small windows from two constant descriptions, clicks their buttons and checks what the
// handlers could reach and what was reported. A handler's work comes back by three ways: the
// caption of Result, the global g_afterEnd, and the error reports a ScopedErrorSink gathers.
// kGoodForm serves the lookups that succeed or fail, kEndingForm the plan's realisation and the
// handlers that call end().
void setResult(Window &form)
{
    form.label("Result").setCaption(u"done");
}

// Neither description has a Label3, so the lookup itself raises the error and no caption is set.
void setMissing(Window &form)
{
    form.label("Label3").setCaption(u"never");
}

// The name exists but its kind does not match; the test expects the same error 424 as for a name
// that is absent.
void readWrongKind(Window &form)
{
    (void)form.textBox("Result"); // a label, not a text box
}

// What a handler that ends the program saw of its window after end().
struct AfterEnd {
    // Becomes null by itself if the window is destroyed, so note() would record "not visible"
    // rather than follow a dangling pointer.
    QPointer<FormWindow> window;
    int emitted = 0;       // endRequested() so far
    bool visible = false;  // the window, after end()
    // Starts at -1 to tell a handler that never reached note() from one that saw no
    // endRequested(), which is 0.
    int endedInHandler = -1; // endRequested() by then
    std::u16string text;
};
// Global because the handlers are plain functions that receive only the form; endAfterHandler
// resets it for each row.
AfterEnd g_afterEnd;

// Called after end(): reads the text box and then writes a label, to show that both still work
// before the handler returns.
void note(Window &form)
{
    g_afterEnd.visible = g_afterEnd.window && g_afterEnd.window->isVisible();
    g_afterEnd.endedInHandler = g_afterEnd.emitted;
    g_afterEnd.text = form.textBox("Box").text();
    form.label("Result").setCaption(u"after end");
}

void endThenRead(Window &form)
{
    form.end();
    note(form);
}

// The second end() must not bring a second endRequested(); the test counts exactly one.
void endTwice(Window &form)
{
    form.end();
    form.end();
    note(form);
}

// note() comes before the failing lookup, because the error leaves the handler at once.
void endThenFail(Window &form)
{
    form.end();
    note(form);
    form.label("Label3").setCaption(u"never"); // no such control: a run-time error
}

// Positions and sizes are in twips, 15 to a pixel at 96 dots per inch: Go lies at 10, 10 and is
// 100 by 30 pixels, in a client area of 300 by 200.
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

// Cancel is the form's cancel button, so Esc runs its handler. It shares endThenRead with Read,
// which puts the key and the click through the same checks.
constexpr Control kEnding[] = {
    button("Read", 0, u"Read", {150, 150, 1500, 450}),
    button("Twice", 1, u"Twice", {150, 750, 1500, 450}),
    button("Fail", 2, u"Fail", {150, 1350, 1500, 450}),
    button("Cancel", 3, u"Cancel", {150, 1950, 1500, 450}, {}, /*cancel=*/true),
    textBox("Box", 4, {1800, 750, 1500, 450}, {u"Arial", 9.75, 400, false, 204}),
    label("Result", 5, u"", {1800, 150, 1500, 450}, {u"Arial", 9.75, 400, false, 204}, {}),
};
constexpr Click kEndingClicks[] = {
    {"Read", endThenRead}, {"Twice", endTwice}, {"Fail", endThenFail}, {"Cancel", endThenRead}};
constexpr Form kEndingForm{.name = "Form1",
                           .program = u"Test",
                           .caption = u"Form1",
                           .clientWidth = 4500,
                           .clientHeight = 3000,
                           .controls = kEnding,
                           .clicks = kEndingClicks};

} // namespace

class TestBuilder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void units_data();
    void units();
    void colours();
    void realisesPlan();
    void brokenDescriptionRefused_data();
    void brokenDescriptionRefused();
    void missingControlIsReported_data();
    void missingControlIsReported();
    void application();
    void endAfterHandler_data();
    void endAfterHandler();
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
    // The two rows on either side of a half pixel: 22 / 15 = 1.47 rounds down to 1, and 23 / 15 =
    // 1.53 rounds up to 2.
    QTest::newRow("22") << 22 << 1;
    QTest::newRow("23") << 23 << 2;
    QTest::newRow("-240") << -240 << -16;
}

void TestBuilder::units()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    // The layer plans in Qt's logical pixels: 96 to the inch.
    QCOMPARE(toPixels(twips, kBaseDotsPerInch), pixels);
}

// The numbers hold blue, green and red from the high byte down: in 0x00C0E0FF red is FF (255),
// green E0 (224) and blue C0 (192).
void TestBuilder::colours()
{
    QCOMPARE(qt::toColor(toRgb(0x00C0E0FF)), QColor(255, 224, 192));
    QCOMPARE(qt::toColor(toRgb(0x00FF0000)), QColor(0, 0, 255));
    QCOMPARE(qt::toColor(toRgb(0x00C00000)), QColor(0, 0, 192));
    QCOMPARE(qt::toColor(toRgb(0x000000FF)), QColor(255, 0, 0));
}

void TestBuilder::realisesPlan()
{
    FormWindow window(kEndingForm);
    const WindowPlan &plan = window.plan();
    QCOMPARE(plan.dotsPerInch, kBaseDotsPerInch);
    QCOMPARE(window.size(), QSize(plan.width, plan.height));
    for (const ControlPlan &control : plan.controls) {
        const QString name = QString::fromUtf8(control.name.data(), qsizetype(control.name.size()));
        auto *widget = window.findChild<QWidget *>(name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(widget->pos(), QPoint(control.rect.left, control.rect.top));
        // A control that may grow takes its size from its content, so only its position is held to
        // the plan.
        if (control.fit != Fit::Grow)
            QCOMPARE(widget->size(), QSize(control.rect.width, control.rect.height));
        QCOMPARE(widget->font().family(), QString::fromStdU16String(control.face.family));
        // A positive captionPoints replaces the face's own size; otherwise the face's size stands.
        QCOMPARE(widget->font().pointSizeF(), control.captionPoints > 0 ? control.captionPoints : control.face.points);
        // A negative focusPosition marks a control outside the Tab order.
        QCOMPARE(widget->focusPolicy(), control.focusPosition >= 0 ? Qt::StrongFocus : Qt::NoFocus);
        // QLineEdit stops at 32,767 characters unless told otherwise, so the layer has to lift the
        // limit itself.
        if (auto *box = qobject_cast<QLineEdit *>(widget))
            QCOMPARE(box->maxLength(), std::numeric_limits<int>::max());
    }
    // Tab's order, from the first focus round to it again.
    QWidget *focus = window.findChild<QWidget *>("Read");
    // Runs one step past the end: with n stops, i = n wraps to the first again, which proves that
    // the order closes into a ring.
    for (std::size_t i = 0; i <= plan.focusOrder.size(); ++i) {
        const std::string_view expected = plan.controls[plan.focusOrder[i % plan.focusOrder.size()]].name;
        QCOMPARE(focus->objectName().toStdString(), std::string(expected));
        focus = focus->nextInFocusChain();
        // Qt's focus chain also links widgets that take no focus, such as labels and the window,
        // and these are passed over. The chain is circular, so the loop ends as long as one widget
        // accepts focus.
        while (focus->focusPolicy() == Qt::NoFocus)
            focus = focus->nextInFocusChain();
    }
}

void TestBuilder::brokenDescriptionRefused_data()
{
    QTest::addColumn<int>("index");
    // A row carries only the index, an int, which needs no metatype registration as a Form would.
    for (int i = 0; i < int(std::size(brokenforms::kBrokenForms)); ++i)
        QTest::newRow(brokenforms::kBrokenForms[i].what) << i;
}

void TestBuilder::brokenDescriptionRefused()
{
    // The core's check decides (tst_description holds what it says); the layer must ask it.
    QFETCH(int, index);
    QVERIFY_THROWS_EXCEPTION(DescriptionError, FormWindow window(brokenforms::kBrokenForms[index].form));
}

void TestBuilder::missingControlIsReported_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("error");
    // An error of 0 means that the handler succeeds and nothing is reported.
    QTest::newRow("Go") << "Go" << 0;
    QTest::newRow("Missing") << "Missing" << 424;
    QTest::newRow("Wrong") << "Wrong" << 424;
}

void TestBuilder::missingControlIsReported()
{
    QFETCH(QString, button);
    QFETCH(int, error);
    QList<ErrorReport> reports;
    // While the sink lives, reports land in this list, where the test can count them.
    qt::ScopedErrorSink sink([&](const ErrorReport &r, QWidget *) { reports.append(r); });
    FormWindow window(kGoodForm);
    QCOMPARE(window.size(), QSize(300, 200));
    // A known text beforehand tells a handler that failed, which leaves it alone, from one that
    // ran through and wrote "done".
    window.findChild<QLabel *>("Result")->setText("before");
    QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);

    QCOMPARE(reports.size(), error ? 1 : 0);
    if (error) {
        QCOMPARE(reports.front().number, error);
        QCOMPARE(reports.front().title, "Test");
        // The number can stand in the text because both failing rows expect 424.
        QCOMPARE(reports.front().text, QString::fromUtf8("Ошибка выполнения '424':\n\nТребуется объект"));
    }
    QCOMPARE(window.findChild<QLabel *>("Result")->text(), error ? "before" : "done");
}

void TestBuilder::endAfterHandler_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("escape"); // Esc rather than a click
    QTest::addColumn<int>("error");
    QTest::newRow("end, then read") << "Read" << false << 0;
    QTest::newRow("end twice, then read") << "Twice" << false << 0;
    QTest::newRow("end, read, then fail") << "Fail" << false << 424;
    // The key is sent to the window, not to the button, so here the name only says whose handler
    // should run.
    QTest::newRow("Esc: end, then read") << "Cancel" << true << 0;
}

// end() closes the window once the handler returns: until then every control is there, and
// the handler goes on to its end.
void TestBuilder::endAfterHandler()
{
    QFETCH(QString, button);
    QFETCH(bool, escape);
    QFETCH(int, error);
    QList<ErrorReport> reports;
    qt::ScopedErrorSink sink([&](const ErrorReport &r, QWidget *) { reports.append(r); });
    FormWindow window(kEndingForm);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QLineEdit *>("Box")->setText("typed");
    QSignalSpy ended(&window, &FormWindow::endRequested);
    // Sets the window and returns the other fields to their defaults, so nothing is left from the
    // row before.
    g_afterEnd = {&window};
    // Counts beside the spy, because note() must read the number while the handler is still
    // running and cannot reach a local spy.
    connect(&window, &FormWindow::endRequested, this, [] { ++g_afterEnd.emitted; });

    if (escape)
        QTest::keyClick(&window, Qt::Key_Escape);
    else
        QTest::mouseClick(window.findChild<QPushButton *>(button), Qt::LeftButton);

    QVERIFY(g_afterEnd.visible);
    QCOMPARE(g_afterEnd.endedInHandler, 0);
    QCOMPARE(g_afterEnd.text, u"typed");
    QCOMPARE(window.findChild<QLabel *>("Result")->text(), "after end");
    QCOMPARE(reports.size(), error ? 1 : 0);
    if (error)
        QCOMPARE(reports.front().number, error);
    // Once the handler has returned the request has come exactly once, after a double end() and
    // after a run-time error too.
    QCOMPARE(ended.count(), 1);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestBuilder)
#include "tst_builder.moc"
