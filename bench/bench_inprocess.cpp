// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// In-process timings: a real click through to the repainted caption or pictures. QBENCHMARK
// reports the mean as usual; each iteration is also timed so that the median and the 99th
// percentile can be reported. Figures only: nothing here passes or fails on speed.

#include "calculator/form.h"
#include "frame/qt/dispatcher.h"
#include "frame/qt/formwindow.h"
#include "pictures/form.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QElapsedTimer>
#include <algorithm>

using frame::qt::FormWindow;

class BenchInProcess : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickToCaption_data();
    void clickToCaption();
    void showBothPictures();
    void pasteMillion();
    void cleanupTestCase();

private:
    void record(const QString &name, std::vector<qint64> samples);
    QJsonObject m_results;
};

void BenchInProcess::record(const QString &name, std::vector<qint64> samples)
{
    if (samples.empty())
        return;
    std::sort(samples.begin(), samples.end());
    auto at = [&](double q) {
        return samples[std::min(samples.size() - 1, size_t(q * samples.size()))] / 1e6;
    };
    QJsonObject figure{{"samples", qint64(samples.size())},
                       {"median_ms", at(0.5)},
                       {"p99_ms", at(0.99)},
                       {"min_ms", samples.front() / 1e6},
                       {"max_ms", samples.back() / 1e6}};
    m_results.insert(name, figure);
    qInfo("%s: median %.3f ms, p99 %.3f ms over %zu", qPrintable(name), at(0.5), at(0.99), samples.size());
}

void BenchInProcess::clickToCaption_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    QTest::newRow("click_add") << "Command1"
                               << "Label3"
                               << "12"
                               << "5";
    QTest::newRow("click_add_error") << "Command1"
                                     << "Label3"
                                     << "1e308"
                                     << "1e308";
    QTest::newRow("click_sin") << "Command6"
                               << "Label8"
                               << "30"
                               << "";
}

void BenchInProcess::clickToCaption()
{
    QFETCH(QString, button);
    QFETCH(QString, label);
    QFETCH(QString, left);
    QFETCH(QString, right);

    int errors = 0;
    frame::qt::ScopedErrorSink sink([&](const frame::qt::ErrorReport &, QWidget *) { ++errors; });
    FormWindow window(calculator::form());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.findChild<QLineEdit *>(button == "Command6" ? "Text3" : "Text1")->setText(left);
    window.findChild<QLineEdit *>("Text2")->setText(right);
    auto *target = window.findChild<QPushButton *>(button);
    auto *caption = window.findChild<QLabel *>(label);

    std::vector<qint64> samples;
    QElapsedTimer timer;
    QBENCHMARK
    {
        timer.start();
        QTest::mouseClick(target, Qt::LeftButton);
        caption->repaint();
        samples.push_back(timer.nsecsElapsed());
    }
    record(QTest::currentDataTag(), samples);
}

void BenchInProcess::showBothPictures()
{
    FormWindow window(pictures::form());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *show = window.findChild<QPushButton *>("Command6");
    auto *hide = window.findChild<QPushButton *>("Command7");
    auto *image1 = window.findChild<QWidget *>("Image1");
    auto *image2 = window.findChild<QWidget *>("Image2");

    // The first show after start, clicked the moment the window is exposed: it waits for the
    // background decodes, which start once the first frame is out.
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(show, Qt::LeftButton);
    image1->repaint();
    image2->repaint();
    record("show_both_first", {timer.nsecsElapsed()});

    std::vector<qint64> samples;
    for (int i = 0; i < 200; ++i) {
        QTest::mouseClick(hide, Qt::LeftButton);
        window.repaint();
        timer.start();
        QTest::mouseClick(show, Qt::LeftButton);
        image1->repaint();
        image2->repaint();
        samples.push_back(timer.nsecsElapsed());
    }
    record("show_both", samples);

    // The first show in another window, clicked 150 ms after it is exposed (about as soon as a
    // person can react to it appearing), by when the decodes that start after its first
    // frame have had their time.
    FormWindow later(pictures::form());
    later.show();
    QVERIFY(QTest::qWaitForWindowExposed(&later));
    QTest::qWait(150);
    timer.start();
    QTest::mouseClick(later.findChild<QPushButton *>("Command6"), Qt::LeftButton);
    later.findChild<QWidget *>("Image1")->repaint();
    later.findChild<QWidget *>("Image2")->repaint();
    record("show_both_first_at_150ms", {timer.nsecsElapsed()});
}

// A text box takes any text: a million characters pasted with the keys, and what the window
// then takes to answer: the next event through the loop, a click on Сложить! to its shown
// result, and one more key typed into the long text.
void BenchInProcess::pasteMillion()
{
    FormWindow window(calculator::form());
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *text1 = window.findChild<QLineEdit *>("Text1");
    window.findChild<QLineEdit *>("Text2")->setText("5");
    auto *add = window.findChild<QPushButton *>("Command1");
    auto *result = window.findChild<QLabel *>("Label3");
    QGuiApplication::clipboard()->setText(QString(999'999, '0') + "7");

    std::vector<qint64> paste, roundTrip, click, typed;
    QElapsedTimer timer;
    for (int round = 0; round < 5; ++round) {
        text1->clear();
        text1->setFocus();
        QCoreApplication::processEvents();

        timer.start();
        QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
        text1->repaint();
        paste.push_back(timer.nsecsElapsed());
        QCOMPARE(text1->text().size(), 1'000'000);

        timer.start();
        bool handled = false;
        QMetaObject::invokeMethod(&window, [&handled] { handled = true; }, Qt::QueuedConnection);
        while (!handled)
            QCoreApplication::processEvents();
        roundTrip.push_back(timer.nsecsElapsed());

        timer.start();
        QTest::mouseClick(add, Qt::LeftButton);
        result->repaint();
        click.push_back(timer.nsecsElapsed());
        QCOMPARE(result->text(), "12");

        text1->setFocus();
        timer.start();
        QTest::keyClick(text1, Qt::Key_1);
        text1->repaint();
        typed.push_back(timer.nsecsElapsed());
    }
    record("paste_1m_chars", paste);
    record("event_after_paste_1m", roundTrip);
    record("click_add_after_paste_1m", click);
    record("key_after_paste_1m", typed);
}

void BenchInProcess::cleanupTestCase()
{
    const QString path = qEnvironmentVariable("BENCH_JSON");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QJsonDocument(m_results).toJson());
}

QTEST_MAIN(BenchInProcess)
#include "bench_inprocess.moc"
