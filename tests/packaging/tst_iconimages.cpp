// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The icon images compiled in as ready pixels are, pixel for pixel, what Qt's own XPM reader
// makes of the sources they were made from.

#include "frame/qt/formwindow.h"

#include <QTest>

class TestIconImages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameAsSource_data();
    void sameAsSource();
};

void TestIconImages::sameAsSource_data()
{
    QTest::addColumn<QString>("name");
    for (const char *program : {"numerel", "pictavo"})
        for (const char *image : {"32-16", "16-16"})
            QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(program, image)))
                << QStringLiteral("%1-%2").arg(program, image);
}

void TestIconImages::sameAsSource()
{
    QFETCH(QString, name);
    const QImage decoded(QStringLiteral(ICON_SOURCE_DIR "/") + name + QStringLiteral(".xpm"));
    QVERIFY(!decoded.isNull());
    const QImage ready =
        frame::qt::iconImage(QStringLiteral(":/frame/icon/") + name + QStringLiteral(".argb"));
    QVERIFY(!ready.isNull());
    QCOMPARE(ready, decoded.convertToFormat(QImage::Format_ARGB32));
}

QTEST_GUILESS_MAIN(TestIconImages)
#include "tst_iconimages.moc"
