// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The core's facts about descriptions and errors, with no window: the check every window
// layer runs before it builds anything, and the report text of every run-time error.

#include "frame/check.h"
#include "frame/runtimeerror.h"
#include "pictures/commands.h"
#include "pictures/form.h"

#include <QTest>

#include <vector>

using namespace frame;

Q_DECLARE_METATYPE(const frame::Form *)
Q_DECLARE_METATYPE(frame::RuntimeError::Kind)

namespace {

void nothing(Window &) {}

constexpr Font kArial{u"Arial", 9.75, 400, false, 204};

// clang-format off
constexpr Control kOneButton[] = {
    button("Command1", 0, u"Go", {0, 0, 900, 450}),
    label ("Label1", 1, u"", {0, 600, 900, 450}, kArial, {}),
};
constexpr Control kTwins[] = {
    button("Command1", 0, u"One", {0, 0, 900, 450}),
    button("Command1", 1, u"Two", {0, 600, 900, 450}),
};
constexpr Control kBadBuddy[] = {
    textBox("Text1", 0, {0, 0, 900, 450}, kArial, "Label9"),
};
constexpr Control kBuddyNotALabel[] = {
    textBox("Text1", 0, {0, 0, 900, 450}, kArial, "Text2"),
    textBox("Text2", 1, {0, 600, 900, 450}, kArial),
};
constexpr Control kSharedTab[] = {
    button("Command1", 3, u"One", {0, 0, 900, 450}),
    label ("Label1", 1, u"", {0, 600, 900, 450}, kArial, {}),
    button("Command2", 3, u"Two", {0, 1200, 900, 450}),
};
// clang-format on
constexpr Click kUnknown[] = {{"Command1", nothing}, {"Command9", nothing}};
constexpr Click kOnLabel[] = {{"Command1", nothing}, {"Label1", nothing}};
constexpr Click kTwice[] = {{"Command1", nothing}, {"Command1", nothing}};
constexpr Click kNone[] = {{"Command1", nothing}};
constexpr Click kBoth[] = {{"Command1", nothing}, {"Command2", nothing}};

constexpr Form broken(std::span<const Control> controls, std::span<const Click> clicks)
{
    return {.name = "Form1", .program = u"Test", .caption = u"Form1", .controls = controls, .clicks = clicks};
}

// The check runs at compile time: this is what the static_assert beside each program's
// description relies on.
static_assert(findFault(broken(kOneButton, kTwice))->kind == DescriptionFault::Kind::TwoClicks);
static_assert(!findFault(broken(kOneButton, kNone)));

// Pictavo with its exit button unbound and Command1 bound twice.
struct PictavoBoundTwice {
    PictavoBoundTwice()
    {
        for (const Click &click : pictures::form().clicks)
            if (click.control != "Command5")
                clicks.push_back(click);
        clicks.push_back({"Command1", pictures::showPicture1});
        form = pictures::form();
        form.clicks = clicks;
    }
    std::vector<Click> clicks;
    Form form;
};

} // namespace

class TestDescription : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void brokenDescriptions_data();
    void brokenDescriptions();
    void errorReport_data();
    void errorReport();
    void shownFaces();
};

void TestDescription::brokenDescriptions_data()
{
    static const PictavoBoundTwice pictavo;
    QTest::addColumn<const Form *>("form");
    QTest::addColumn<QString>("message");
    static constexpr Form unknown = broken(kOneButton, kUnknown), onLabel = broken(kOneButton, kOnLabel),
                          twice = broken(kOneButton, kTwice), unbound = broken(kOneButton, {}),
                          twins = broken(kTwins, kNone), badBuddy = broken(kBadBuddy, {}),
                          buddyNotALabel = broken(kBuddyNotALabel, {}), sharedTab = broken(kSharedTab, kBoth);
    // clang-format off
    QTest::newRow("click on an unknown control") << &unknown        << "no control named Command9";
    QTest::newRow("click on a label")            << &onLabel        << "not a button: Label1";
    QTest::newRow("two clicks on one button")    << &twice          << "two clicks bound to Command1";
    QTest::newRow("button without a click")      << &unbound        << "no click bound to Command1";
    QTest::newRow("two controls of one name")    << &twins          << "two controls named Command1";
    QTest::newRow("buddy that is not there")     << &badBuddy       << "no label Label9 to name Text1";
    QTest::newRow("buddy that is no label")      << &buddyNotALabel << "no label Text2 to name Text1";
    QTest::newRow("two controls of one tab")     << &sharedTab      << "one tab index for Command1 and Command2";
    QTest::newRow("Pictavo, Выход unbound")      << &pictavo.form   << "two clicks bound to Command1";
    // clang-format on
}

void TestDescription::brokenDescriptions()
{
    QFETCH(const Form *, form);
    QFETCH(QString, message);
    const std::optional<DescriptionFault> fault = findFault(*form);
    QVERIFY(fault);
    QCOMPARE(QString::fromStdString(describe(*fault)), message);
    QVERIFY_THROWS_EXCEPTION(DescriptionError, requireBuildable(*form));
    try {
        requireBuildable(*form);
    } catch (const DescriptionError &error) {
        QCOMPARE(QString::fromStdString(cannotBuildMessage("pictavo", error)),
                 "pictavo: the window cannot be built: " + message);
    }
}

void TestDescription::errorReport_data()
{
    QTest::addColumn<RuntimeError::Kind>("kind");
    QTest::addColumn<QString>("text");
    // clang-format off
    QTest::newRow("5")   << RuntimeError::Kind::InvalidCall    << "Ошибка выполнения '5':\n\nНедопустимый вызов процедуры или аргумент";
    QTest::newRow("6")   << RuntimeError::Kind::Overflow       << "Ошибка выполнения '6':\n\nПереполнение";
    QTest::newRow("11")  << RuntimeError::Kind::DivisionByZero << "Ошибка выполнения '11':\n\nДеление на ноль";
    QTest::newRow("424") << RuntimeError::Kind::ObjectRequired << "Ошибка выполнения '424':\n\nТребуется объект";
    QTest::newRow("481") << RuntimeError::Kind::InvalidPicture << "Ошибка выполнения '481':\n\nНедопустимый рисунок";
    // clang-format on
}

void TestDescription::errorReport()
{
    QFETCH(RuntimeError::Kind, kind);
    QFETCH(QString, text);
    const RuntimeError error(kind);
    QCOMPARE(QString::fromStdU16String(frame::errorReport(error)), text);
    QCOMPARE(error.number(), QTest::currentDataTag() ? QByteArray(QTest::currentDataTag()).toInt() : 0);
    QVERIFY(std::string_view(error.what()).size() > 0);
}

// What every layer that asks the system draws: the described font where its face is there,
// else the core's stand-in with the stand-in's weight and slant.
void TestDescription::shownFaces()
{
    const auto none = [](const Font &) { return false; };
    const auto all = [](const Font &) { return true; };
    constexpr Font black{u"Arial Black", 14.25, 400, true, 204};
    const Font kept = shownFont(black, all);
    QVERIFY(kept.face == u"Arial Black" && kept.weight == 400 && kept.italic);
    const Font standIn = shownFont(black, none);
    QVERIFY(standIn.face == u"DejaVu Sans" && standIn.weight == 700 && standIn.italic);
    QCOMPARE(standIn.points, 14.25);
    QCOMPARE(standIn.charset, 204);
    const Font title = shownFont(Font{u"Grinya", 27.75, 400, false, 204}, none);
    QVERIFY(title.face == u"Liberation Serif" && title.weight == 700 && title.italic);
    // Only the missing face is replaced.
    const auto onlyParsek = [](const Font &f) { return f.face != u"Parsek"; };
    QVERIFY(shownFont(Font{u"Parsek", 15, 400, false, 0}, onlyParsek).face == u"Liberation Serif");
    QVERIFY(shownFont(Font{u"Arial", 9.75, 400, false, 204}, onlyParsek).face == u"Arial");
    // A face the core has no stand-in for stays as described, for the system to map.
    QVERIFY(shownFont(Font{u"Elsewhere", 10, 400, false, 0}, none).face == u"Elsewhere");
}

QTEST_APPLESS_MAIN(TestDescription)
#include "tst_description.moc"
