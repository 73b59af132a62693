// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictavo: the visibility commands, the stored pictures, the window against its layout.

#include "frame/qt/controls.h"
#include "frame/qt/dispatcher.h"
#include "frame/qt/formwindow.h"
#include "pictures/form.h"
#include "tests/support/formfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImageReader>
#include <QSignalSpy>
#include <QTest>

using frame::qt::ErrorReport;
using frame::qt::FormWindow;

// Drives the real Pictavo window with mouse clicks and key presses and checks what a user, or a
// screen reader, would then find. Qt Test calls init() and cleanup() around each test function and
// around each row of its _data table, so no test inherits pictures shown by another. The fixture
// owns the window and collects run-time errors in m_reports, which must be empty again when
// cleanup() runs. Most tests act through click() and then look at the images, the focus, the
// announcer or the endRequested signal. One test builds a second, deliberately broken window,
// whose error lands in the same list.
class TestPictavo : public QObject, private formtest::FormFixture {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void visibility_data();
    void visibility();
    void storedPictures_data();
    void storedPictures();
    void shownPictureFillsItsBox_data();
    void shownPictureFillsItsBox();
    void startsHidden();
    void controls_data();
    void controls();
    void tabCycle();
    void escapeDoesNothing();
    void exitButtonEnds();
    void undecodablePictureIsReported();
    void accessibility();

private:
    frame::qt::Image *image(const char *name) const;
    void click(const QString &button);
};

// Waits until the window is active, because the focus and keyboard tests read
// QApplication::focusWidget(), which depends on an active window. If the wait fails, Qt Test skips
// the test body.
void TestPictavo::init()
{
    open(pictures::form());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// An error that a test did not expect fails it here, even if its own checks passed. A test that
// provokes an error on purpose has to clear m_reports before it returns.
void TestPictavo::cleanup()
{
    QCOMPARE(m_reports.size(), 0);
    close();
}

// Gives null when no image has that object name; callers use the result unchecked, so the name
// must be one from the form.
frame::qt::Image *TestPictavo::image(const char *name) const
{
    return m_window->findChild<frame::qt::Image *>(name);
}

// A failed QVERIFY leaves only this function: the test is marked failed, but its caller runs on.
void TestPictavo::click(const QString &button)
{
    auto *widget = m_window->findChild<QPushButton *>(button);
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton);
}

// Crosses the four starting states with six commands, 24 rows in all, so a command is also tried
// where it has nothing to change. Command5 is left out because it asks to end the program.
void TestPictavo::visibility_data()
{
    QTest::addColumn<bool>("shown1");
    QTest::addColumn<bool>("shown2");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("expected1");
    QTest::addColumn<bool>("expected2");

    struct Effect {
        const char *button;
        const char *caption;
        int picture1; // 1 shown, 0 hidden, -1 unchanged
        int picture2;
    };
    const Effect effects[] = {
        {"Command1", "Показать Рисунок 1", 1, -1}, {"Command2", "Убрать Рисунок 1", 0, -1},
        {"Command3", "Показать Рисунок 2", -1, 1}, {"Command4", "Убрать Рисунок 2", -1, 0},
        {"Command6", "Показать оба", 1, 1},        {"Command7", "Убрать оба", 0, 0},
    };
    for (int state = 0; state < 4; ++state) {
        // Bit 0 is the first picture and bit 1 the second: state 2 starts with picture 1 hidden
        // and picture 2 shown.
        const bool shown1 = state & 1, shown2 = state & 2;
        for (const Effect &e : effects) {
            const QString tag = QStringLiteral("%1 %2, %3")
                                    .arg(shown1 ? "shown" : "hidden", shown2 ? "shown" : "hidden",
                                         QString::fromUtf8(e.caption));
            // An effect of -1 carries the starting value over into the expected one. From state 2,
            // Command1 (1, -1) expects picture 1 shown and picture 2 still shown.
            QTest::newRow(qPrintable(tag))
                << shown1 << shown2 << e.button << (e.picture1 < 0 ? shown1 : e.picture1 == 1)
                << (e.picture2 < 0 ? shown2 : e.picture2 == 1);
        }
    }
}

void TestPictavo::visibility()
{
    QFETCH(bool, shown1);
    QFETCH(bool, shown2);
    QFETCH(QString, button);
    QFETCH(bool, expected1);
    QFETCH(bool, expected2);

    // The starting state is reached with the window's own commands and checked before the command
    // under test, so a failure there is not blamed on that command.
    click(shown1 ? "Command1" : "Command2");
    click(shown2 ? "Command3" : "Command4");
    QCOMPARE(image("Image1")->isVisible(), shown1);
    QCOMPARE(image("Image2")->isVisible(), shown2);

    click(button);
    QCOMPARE(image("Image1")->isVisible(), expected1);
    QCOMPARE(image("Image2")->isVisible(), expected2);
}

void TestPictavo::storedPictures_data()
{
    QTest::addColumn<QString>("resource");
    QTest::newRow("picture1") << ":/pictures/picture1";
    QTest::newRow("picture2") << ":/pictures/picture2";
}

void TestPictavo::storedPictures()
{
    QFETCH(QString, resource);
    QFile file(resource);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray jpeg = file.readAll();

    QVERIFY(jpeg.startsWith("\xFF\xD8\xFF\xE0")); // SOI, then the JFIF APP0 segment
    // The text starts at offset 6, after two bytes each of SOI, APP0 marker and segment length.
    // The explicit size 5 keeps the closing NUL, at which a plain literal would be cut.
    QCOMPARE(jpeg.mid(6, 5), QByteArray("JFIF\0", 5));
    // Walk the segments to the frame header: baseline (SOF0), 1024 x 768, three components.
    qsizetype at = 2;
    int frameMarker = 0;
    while (at + 4 <= jpeg.size() && !frameMarker) {
        QCOMPARE(quint8(jpeg[at]), quint8(0xFF));
        const int marker = quint8(jpeg[at + 1]);
        const int length = quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]);
        // Markers C0 to CF are frame headers except C4, C8 and CC, which must be stepped over like
        // other segments. In a frame header the height comes before the width.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            frameMarker = marker;
            const int height = quint8(jpeg[at + 5]) << 8 | quint8(jpeg[at + 6]);
            const int width = quint8(jpeg[at + 7]) << 8 | quint8(jpeg[at + 8]);
            QCOMPARE(width, 1024);
            QCOMPARE(height, 768);
            QCOMPARE(int(quint8(jpeg[at + 9])), 3);
        }
        // The stored length counts its own two bytes but not the two of the marker: a segment of
        // length 16 moves the position on by 18.
        at += 2 + length;
    }
    // Also fails when the walk met no frame header, since the marker is then still 0.
    QCOMPARE(frameMarker, 0xC0);
    QCOMPARE(QImageReader(resource).read().size(), QSize(1024, 768));
}

void TestPictavo::shownPictureFillsItsBox_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QRect>("twips");
    // clang-format off
    QTest::newRow("Image1") << "Command1" << "Image1" << QRect(120, 120, 3975, 4095);
    QTest::newRow("Image2") << "Command3" << "Image2" << QRect(4440, 120, 3735, 4095);
    // clang-format on
}

void TestPictavo::shownPictureFillsItsBox()
{
    QFETCH(QString, button);
    QFETCH(QString, image);
    QFETCH(QRect, twips);
    const QRect box = formtest::pixels(twips);

    auto *widget = m_window->findChild<frame::qt::Image *>(image);
    // The box is checked while the picture is still hidden, so its place must not depend on being
    // shown. For Image1, 3975 x 4095 twips come to 265 x 273 pixels.
    QCOMPARE(widget->geometry(), box);
    click(button);
    QVERIFY(widget->isVisible());
    // Decoded straight to the box's size: stretched, not kept at 4 : 3.
    QCOMPARE(widget->picture().size(), (QSizeF(box.size()) * widget->devicePixelRatioF()).toSize());

    const qreal ratio = widget->devicePixelRatioF();
    // The grab is in device pixels; scaling it back to the box's size lets the corner coordinates
    // below hold at any pixel ratio.
    const QImage grab = m_window->grab(box).toImage().scaled(box.size());
    QCOMPARE(m_window->grab(box).size(), (QSizeF(box.size()) * ratio).toSize());
    const QColor background = m_window->palette().color(QPalette::Window);
    // Kept at 4 : 3, a picture 265 pixels wide would be only about 199 high and leave window
    // background in at least two corners of the 273-pixel box.
    for (QPoint corner : {QPoint(0, 0), QPoint(box.width() - 1, 0), QPoint(0, box.height() - 1),
                          QPoint(box.width() - 1, box.height() - 1)})
        QVERIFY2(grab.pixelColor(corner) != background,
                 qPrintable(QString("corner %1,%2").arg(corner.x()).arg(corner.y())));
    // The picture's own corner colour lands at the box's corner.
    const QImage full = QImageReader(widget->resource()).read();
    // The last pixel of the 1024 x 768 source. The comparison leaves a margin of 40 per channel,
    // since scaling and JPEG decoding do not reproduce a colour exactly.
    const QColor expected = full.pixelColor(1023, 767);
    const QColor actual = grab.pixelColor(box.width() - 1, box.height() - 1);
    QVERIFY(qAbs(expected.red() - actual.red()) < 40 && qAbs(expected.blue() - actual.blue()) < 40);
}

void TestPictavo::startsHidden()
{
    QVERIFY(!image("Image1")->isVisible());
    QVERIFY(!image("Image2")->isVisible());
    QCOMPARE(QApplication::focusWidget()->objectName(), "Command1");
    QCOMPARE(m_window->windowTitle(), "Form1");
    QCOMPARE(m_window->size(), QSize(554, 551)); // 8310 x 8265 twips
    QVERIFY(!m_window->autoFillBackground());
    QVERIFY(m_window->windowIcon().availableSizes().contains(QSize(16, 16)));
}

// The row's name doubles as the button's object name: controls() looks the button up by the
// current data tag, so renaming a row breaks the lookup.
void TestPictavo::controls_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("wraps");

    // clang-format off
    QTest::newRow("Command1") << "Показать Рисунок 1" << QRect(1080, 4560, 2055, 735) << "Parsek"        << 15.0 << true;
    QTest::newRow("Command2") << "Убрать Рисунок 1"   << QRect(1080, 5760, 2055, 735) << "Parsek"        << 15.0 << true;
    QTest::newRow("Command3") << "Показать Рисунок 2" << QRect(5400, 4560, 1935, 735) << "Parsek"        << 15.0 << true;
    QTest::newRow("Command4") << "Убрать Рисунок 2"   << QRect(5400, 5760, 1935, 735) << "Parsek"        << 15.0 << true;
    QTest::newRow("Command5") << "Выход"              << QRect(360, 7080, 1935, 855)  << "MS Sans Serif" << 22.5 << false;
    QTest::newRow("Command6") << "Показать оба"       << QRect(3600, 4560, 1335, 735) << "Parsek"        << 15.0 << true;
    QTest::newRow("Command7") << "Убрать оба"         << QRect(3600, 5760, 1335, 735) << "Parsek"        << 15.0 << true;
    // clang-format on
}

void TestPictavo::controls()
{
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(bool, wraps);

    auto *button = m_window->findChild<frame::qt::Button *>(QTest::currentDataTag());
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->geometry(), formtest::pixels(twips));
    const QString family = QFontDatabase::hasFamily(face) ? face
                           : face == "Parsek"             ? "Liberation Serif"
                                                          : "Liberation Sans";
    QCOMPARE(button->font().family(), family);
    // font() tells what was asked for, QFontInfo what was really matched; comparing both catches a
    // silent substitution by the font system.
    QCOMPARE(QFontInfo(button->font()).family(), family);
    QCOMPARE(button->font().pointSizeF(), points);
    QVERIFY(!button->font().bold());
    QVERIFY(!button->font().italic());

    QCOMPARE(button->isWrapped(), wraps);
    QVERIFY2(
        button->rect().contains(button->captionBounds()),
        qPrintable(QString("caption %1 in %2")
                       .arg(QDebug::toString(button->captionBounds()), QDebug::toString(button->rect()))));
    const QFontMetrics metrics(button->font());
    // Goes by code points, so a character the chosen font cannot draw fails here instead of
    // showing as an empty box.
    for (char32_t c : caption.toUcs4())
        QVERIFY(metrics.inFontUcs4(c));
}

void TestPictavo::tabCycle()
{
    const QStringList cycle{"Command1", "Command2", "Command3", "Command4",
                            "Command5", "Command6", "Command7", "Command1"};
    // Starts at 1 because Command1 already has the focus in a new window. The last Tab must wrap
    // from Command7 back to Command1.
    for (qsizetype i = 1; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), cycle[i]);
    }
}

void TestPictavo::escapeDoesNothing()
{
    // Both pictures are shown first, so that an Escape acting as a hide command would be noticed
    // as well as one that ends the program.
    click("Command6");
    QSignalSpy ended(m_window.get(), &FormWindow::endRequested);
    for (QWidget *button : m_window->findChildren<QPushButton *>()) {
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Escape);
    }
    QCOMPARE(ended.count(), 0);
    QVERIFY(image("Image1")->isVisible());
    QVERIFY(image("Image2")->isVisible());
}

void TestPictavo::exitButtonEnds()
{
    QSignalSpy ended(m_window.get(), &FormWindow::endRequested);
    click("Command5");
    QCOMPARE(ended.count(), 1);
}

namespace {

// The image names a resource that does not exist, so the form itself can be built and the failure
// comes only when the picture is shown.
constexpr frame::Control kBrokenPicture[] = {
    frame::button("Command1", 0, u"Show", {0, 0, 1500, 450}),
    frame::image("Image1", {0, 600, 1500, 1500}, u"nosuchpicture", u"Рисунок 1"),
};

void showBroken(frame::Window &form)
{
    form.image("Image1").setVisible(frame::YesNo::Yes);
}

constexpr frame::Click kBrokenClicks[] = {{"Command1", showBroken}};
constexpr frame::Form kBrokenForm{.name = "Form1",
                                  .program = u"Pictavo",
                                  .caption = u"Form1",
                                  .clientWidth = 3000,
                                  .clientHeight = 3000,
                                  .controls = kBrokenPicture,
                                  .clicks = kBrokenClicks};

} // namespace

// The second window reports through the sink that open() installed, so its error arrives in
// m_reports. The image must stay hidden after the failure, and the list is emptied for the check
// in cleanup().
void TestPictavo::undecodablePictureIsReported()
{
    FormWindow window(kBrokenForm);
    window.show();
    QTest::mouseClick(window.findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QCOMPARE(m_reports.size(), 1);
    QCOMPARE(m_reports.front().number, 481);
    QVERIFY(!window.findChild<QWidget *>("Image1")->isVisible());
    m_reports.clear();
}

void TestPictavo::accessibility()
{
    auto *a1 = QAccessible::queryAccessibleInterface(image("Image1"));
    QVERIFY(a1);
    QCOMPARE(a1->text(QAccessible::Name), "Рисунок 1");
    QCOMPARE(a1->role(), QAccessible::Graphic);
    QCOMPARE(QAccessible::queryAccessibleInterface(image("Image2"))->text(QAccessible::Name), "Рисунок 2");
    QVERIFY(a1->state().invisible);
    click("Command1");
    QVERIFY(!a1->state().invisible);
    QCOMPARE(QAccessible::queryAccessibleInterface(m_window->findChild<QWidget *>("Command6"))
                 ->text(QAccessible::Name),
             "Показать оба");

    // What a screen reader is told after each command: one notification per command.
    auto *announcer = m_window->findChild<frame::qt::Announcer *>();
    QVERIFY(announcer);
    QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
    QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->text(QAccessible::Name), "Рисунок 1 показан");
    // Picture 1 is already shown here, yet the message names both: it tells what the command set,
    // not only what changed. Command7 below likewise names picture 2, hidden just before.
    click("Command6");
    QCOMPARE(announcer->message(), "Рисунок 1 показан. Рисунок 2 показан");
    click("Command4");
    QCOMPARE(announcer->message(), "Рисунок 2 убран");
    click("Command7");
    QCOMPARE(announcer->message(), "Рисунок 1 убран. Рисунок 2 убран");
    // Without size or focus the announcer takes no room in the window and no stop in the Tab
    // cycle.
    QCOMPARE(announcer->size(), QSize(0, 0));
    QCOMPARE(announcer->focusPolicy(), Qt::NoFocus);
}

// QTEST_MAIN creates the QApplication that widgets need.
QTEST_MAIN(TestPictavo)
#include "tst_pictavo.moc"
