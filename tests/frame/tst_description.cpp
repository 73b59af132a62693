// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The core's facts about descriptions and errors, with no window: the check every window
// layer runs before it builds anything, and the report text of every run-time error.

#include "frame/check.h"
#include "frame/runtimeerror.h"
#include "pictures/commands.h"
#include "pictures/form.h"
#include "tests/support/brokenforms.h"

#include <QTest>

using namespace frame;

Q_DECLARE_METATYPE(const frame::Form *)
Q_DECLARE_METATYPE(frame::RuntimeError::Kind)

namespace {

using namespace brokenforms;

// The check runs at compile time: this is what the static_assert beside each program's
// description relies on.
static_assert(findFault(broken(kOneButton, kTwice))->kind == DescriptionFault::Kind::TwoClicks);
static_assert(!findFault(broken(kOneButton, kNone)));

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
    // Pictavo with its exit button unbound and Command1 bound twice.
    static const Rebound pictavo(pictures::form(), "Command5", {"Command1", pictures::showPicture1});
    QTest::addColumn<const Form *>("form");
    QTest::addColumn<QString>("message");
    for (const BrokenForm &entry : kBrokenForms)
        QTest::newRow(entry.what) << &entry.form << QString::fromUtf8(entry.why.data(), qsizetype(entry.why.size()));
    QTest::newRow("Pictavo, Выход unbound") << &pictavo.form << "two clicks bound to Command1";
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
