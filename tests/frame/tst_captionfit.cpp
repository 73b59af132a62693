// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The size a fixed-size label draws its caption at, against measuring functions whose
// answers are known.

#include "frame/captionfit.h"

#include <QTest>

#include <cmath>

using Measure = std::function<double(double)>;
Q_DECLARE_METATYPE(Measure)

class TestCaptionFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void size_data();
    void size();
};

void TestCaptionFit::size_data()
{
    QTest::addColumn<double>("described");
    QTest::addColumn<double>("available");
    QTest::addColumn<Measure>("width");
    QTest::addColumn<double>("expected");

    const Measure linear = [](double points) { return 10 * points; };
    // Hinting: widths grow in whole pixels, and not quite in proportion.
    const Measure hinted = [](double points) { return std::ceil(9 * points + std::sqrt(points) * 4); };
    const Measure wide = [](double points) { return 1000 * points; };

    QTest::newRow("fits") << 14.25 << 200.0 << linear << 14.25;
    QTest::newRow("fits exactly") << 14.25 << 142.5 << linear << 14.25;
    QTest::newRow("a quarter point too wide") << 14.25 << 140.0 << linear << 14.0;
    QTest::newRow("half the width") << 14.25 << 71.25 << linear << 7.0;
    QTest::newRow("between steps") << 14.25 << 97.0 << linear << 9.5;
    QTest::newRow("hinted") << 14.25 << 100.0 << hinted << 9.5;
    QTest::newRow("hinted, just over") << 14.25 << 97.0 << hinted << 9.25;
    QTest::newRow("nothing fits") << 14.25 << 10.0 << wide << frame::kSmallestCaptionPoints;
    QTest::newRow("no room at all") << 9.75 << 0.0 << linear << frame::kSmallestCaptionPoints;
    QTest::newRow("empty caption") << 14.25 << 50.0 << Measure([](double) { return 0.0; }) << 14.25;
    QTest::newRow("described below the smallest") << 3.0 << 1.0 << linear << 3.0;
}

void TestCaptionFit::size()
{
    QFETCH(double, described);
    QFETCH(double, available);
    QFETCH(Measure, width);
    QFETCH(double, expected);

    QList<double> measured;
    const double points = frame::captionPointSize(described, available, [&](double size) {
        measured.append(size);
        return width(size);
    });
    QCOMPARE(points, expected);
    // Only sizes of the face in quarter points, never above the described one, and few.
    for (double size : measured) {
        QVERIFY(size <= described);
        QCOMPARE(std::fmod(size * 4, 1.0), 0.0);
    }
    QVERIFY(measured.size() <= 8);
    // The largest: a quarter point more would not fit.
    if (points < described && points > frame::kSmallestCaptionPoints)
        QVERIFY(width(points + frame::kCaptionSizeStep) > available);
    QVERIFY(points == frame::kSmallestCaptionPoints || points == described || width(points) <= available);
}

QTEST_APPLESS_MAIN(TestCaptionFit)
#include "tst_captionfit.moc"
