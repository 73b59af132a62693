// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader is told after a command, as one message.

#include "frame/announcements.h"

#include <QTest>

// Feeds lists of outcomes to frame::Announcements and compares the one message that take() joins
// from them. message_data supplies the rows and message replays each on a fresh object, so no row
// sees another's outcomes; takenOnce checks that taking a message also empties it.
class TestAnnouncements : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void message_data();
    void message();
    void takenOnce();
};

namespace {

// One outcome a row: "caption WHAT VALUE" or "shown PICTURE" / "hidden PICTURE".
struct Outcome {
    // "caption" is the only kind that uses second; the picture rows leave it null.
    const char16_t *kind;
    const char16_t *first;
    const char16_t *second;
};

} // namespace

// Lets the list travel through QTest's columns, which store their values as QVariant.
Q_DECLARE_METATYPE(QList<Outcome>)

void TestAnnouncements::message_data()
{
    QTest::addColumn<QList<Outcome>>("outcomes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing") << QList<Outcome>{} << "";
    QTest::newRow("a result") << QList<Outcome>{{u"caption", u"Результат", u"7"}} << "Результат: 7";
    QTest::newRow("a long result, whole")
        << QList<Outcome>{{u"caption", u"Результат", u"-1,79769313486232E+308"}}
        << "Результат: -1,79769313486232E+308";
    // A cleared caption is still announced, with its name and nothing after the colon.
    QTest::newRow("an empty caption")
        << QList<Outcome>{{u"caption", u"Результат угла", u""}} << "Результат угла: ";
    QTest::newRow("a picture shown") << QList<Outcome>{{u"shown", u"Рисунок 1", nullptr}}
                                     << "Рисунок 1 показан";
    QTest::newRow("both hidden") << QList<Outcome>{{u"hidden", u"Рисунок 1", nullptr},
                                                   {u"hidden", u"Рисунок 2", nullptr}}
                                 << "Рисунок 1 убран. Рисунок 2 убран";
}

void TestAnnouncements::message()
{
    QFETCH(QList<Outcome>, outcomes);
    QFETCH(QString, expected);

    frame::Announcements announcements;
    for (const Outcome &o : outcomes) {
        // Compared as views, since comparing the pointers would compare addresses. Kinds other
        // than "caption" go to visibility, where all but "shown" count as hidden.
        if (std::u16string_view(o.kind) == u"caption")
            announcements.caption(o.first, o.second);
        else
            announcements.visibility(o.first, std::u16string_view(o.kind) == u"shown");
    }
    QCOMPARE(QString::fromStdU16String(announcements.take()), expected);
}

void TestAnnouncements::takenOnce()
{
    frame::Announcements announcements;
    announcements.caption(u"Результат", u"17");
    QCOMPARE(QString::fromStdU16String(announcements.take()), "Результат: 17");
    QVERIFY(announcements.take().empty());
}

QTEST_APPLESS_MAIN(TestAnnouncements)
#include "tst_announcements.moc"
