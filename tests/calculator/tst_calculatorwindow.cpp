// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Numerel's window against its layout: geometry, fonts, colours, focus, keys, glyphs.

#include "calculator/form.h"
#include "frame/qt/controls.h"
#include "frame/qt/dispatcher.h"
#include "frame/qt/formwindow.h"
#include "tests/support/formfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include <limits>

using frame::qt::FormWindow;

// Holds the calculator's window against a table of expected places, fonts and colours, then drives
// it with keys, clicks and changed captions or sizes. Each run starts from a window that is shown
// and active, because the focus tests depend on that. Where properties are not enough, the window
// is painted into an image and its pixels are compared, either with fixed colours or with a second
// image. The expected fonts depend on what is installed, so they are worked out while the test
// runs.
class TestCalculatorWindow : public QObject, private formtest::FormFixture {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void window();
    void controls_data();
    void controls();
    void line();
    void tabCycle();
    void escapeEnds_data();
    void escapeEnds();
    void exitButtonEnds();
    void enterInTextBoxClicksNothing();
    void keysOnFocusedButton_data();
    void keysOnFocusedButton();
    void heldKeysClickOnce_data();
    void heldKeysClickOnce();
    void leftToRightInRightToLeft();
    void glyphsAndFit();
    void longCaptions_data();
    void longCaptions();
    void wrapFollowsTheButton_data();
    void wrapFollowsTheButton();
    void enlargingMovesNothing();
    void accessibility();
};

void TestCalculatorWindow::init()
{
    open(calculator::form());
    // QApplication::focusWidget() is null until the window is active, and several tests use its
    // result without a check.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void TestCalculatorWindow::cleanup()
{
    close();
}

void TestCalculatorWindow::window()
{
    QCOMPARE(m_window->objectName(), "Form1");
    QCOMPARE(m_window->windowTitle(), "Form1");
    QCOMPARE(m_window->size(), QSize(590, 414)); // 8850 x 6210 twips
    QCOMPARE(m_window->palette().color(QPalette::Window), QColor(255, 224, 192));
    // Without this flag the palette's colour would be set, but Qt would not fill the window with
    // it.
    QVERIFY(m_window->autoFillBackground());
    // Command1 is first in the tab order, so it has the focus when the window opens.
    QCOMPARE(QApplication::focusWidget()->objectName(), "Command1");
    const QList<QSize> iconSizes = m_window->windowIcon().availableSizes();
    QVERIFY(iconSizes.contains(QSize(16, 16)));
    QVERIFY(iconSizes.contains(QSize(32, 32)));
}

// Each row is named after a control's object name, which controls() uses to find the widget.
void TestCalculatorWindow::controls_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("face"); // empty: the window's default font
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QColor>("textColour"); // labels; invalid: default
    QTest::addColumn<bool>("opaque");
    QTest::addColumn<bool>("border");
    QTest::addColumn<bool>("autoSize");

    // An invalid colour, which makes controls() skip the text colour check.
    const QColor none;
    const QColor blue(0, 0, 255), darkBlue(0, 0, 192);
    auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
    // clang-format off
    row("Command1") << "button" << "Сложить!"   << QRect(240, 2280, 975, 495)   << "Arial" << 9.75 << false << false << none << false << false << false;
    row("Command2") << "button" << "Разделить"  << QRect(2400, 2280, 1095, 495) << "Arial" << 9.75 << false << false << none << false << false << false;
    row("Text1")    << "text"   << ""           << QRect(960, 1560, 975, 585)   << "Arial Black" << 14.25 << false << false << none << false << false << false;
    row("Text2")    << "text"   << ""           << QRect(2640, 1560, 1095, 585) << "Arial Black" << 14.25 << false << false << none << false << false << false;
    row("Command3") << "button" << "Вычесть!"   << QRect(1320, 2280, 975, 495)  << "Arial" << 9.75 << false << false << none << false << false << false;
    row("Command4") << "button" << "Умножить"   << QRect(3600, 2280, 1095, 495) << "Arial" << 9.75 << false << false << none << false << false << false;
    // In rows with autoSize true, only the left and top are compared; the width and height here
    // are not.
    row("Label1")   << "label"  << "Калькулятор" << QRect(2760, 120, 3720, 720) << "Grinya" << 27.75 << true << true << blue << false << false << true;
    // An empty face with 0 points stands for the window's default font, expected at 8.25 points.
    row("Command5") << "button" << "Выход!"     << QRect(5760, 5040, 1095, 495) << "" << 0.0 << false << false << none << false << false << false;
    row("Label3")   << "label"  << ""           << QRect(5640, 1560, 3015, 615) << "Arial Black" << 14.25 << true << false << none << false << true << false;
    row("Label4")   << "label"  << "1 число"    << QRect(840, 960, 1275, 405)   << "Arial Black" << 14.25 << false << false << darkBlue << false << false << true;
    row("Label5")   << "label"  << "2 число"    << QRect(2640, 960, 1275, 405)  << "Arial Black" << 14.25 << false << false << darkBlue << false << false << true;
    row("Label6")   << "label"  << "Результат:" << QRect(5880, 960, 1905, 405)  << "Arial Black" << 14.25 << true << true << blue << false << false << true;
    row("Text3")    << "text"   << ""           << QRect(1560, 4200, 1575, 585) << "Arial Black" << 14.25 << false << false << none << false << false << false;
    row("Command6") << "button" << "Sin"        << QRect(1440, 4920, 735, 615)  << "" << 0.0 << false << false << none << false << false << false;
    row("Label7")   << "label"  << "Результат:" << QRect(5760, 3480, 1815, 375) << "Arial Black" << 14.25 << false << true << blue << false << false << false;
    row("Label8")   << "label"  << ""           << QRect(5640, 3960, 1815, 615) << "Arial Black" << 14.25 << false << false << none << false << true << false;
    row("Command7") << "button" << "Cos"        << QRect(2520, 4920, 735, 615)  << "" << 0.0 << false << false << none << false << false << false;
    // The one label here that fills its own background.
    row("Label9")   << "label"  << "угол в градусах:" << QRect(1200, 3600, 2775, 375) << "Arial Black" << 14.25 << false << false << blue << true << false << false;
    // clang-format on
}

namespace {

// What a named face turns into where it is not installed, with the weight and slant the
// substitute is given.
struct Expected {
    QString family;
    bool bold;
    bool italic;
};

// The order matters: an empty face means the default font, an installed face keeps its own style,
// and only then do the substitutes apply.
Expected resolved(const QString &face, bool bold, bool italic)
{
    if (face.isEmpty())
        return {QFontDatabase::hasFamily("MS Sans Serif") ? "MS Sans Serif" : "Liberation Sans", false,
                false};
    if (QFontDatabase::hasFamily(face))
        return {face, bold, italic};
    if (face == "Arial")
        return {"Liberation Sans", bold, italic};
    // The substitute is made bold even where the row says regular. Text1 has false in the table
    // but must be bold when Arial Black is missing.
    if (face == "Arial Black")
        return {"DejaVu Sans", true, italic};
    // This substitute is bold and italic whatever the row asks for.
    if (face == "Grinya")
        return {"Liberation Serif", true, true};
    // A face with no known substitute gives an empty family, so the comparison in controls() fails
    // instead of passing by chance.
    return {};
}

} // namespace

void TestCalculatorWindow::controls()
{
    QFETCH(QString, kind);
    QFETCH(QString, caption);
    QFETCH(QRect, twips);
    QFETCH(QString, face);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(QColor, textColour);
    QFETCH(bool, opaque);
    QFETCH(bool, border);
    QFETCH(bool, autoSize);

    // Found as a plain QWidget first; the branches below then check that it is of the right class.
    QWidget *widget = m_window->findChild<QWidget *>(QTest::currentDataTag());
    QVERIFY(widget);
    // At 96 DPI a pixel is 15 twips, so Command1's 240, 2280, 975, 495 become 16, 152, 65, 33.
    const QRect pixels = formtest::pixels(twips);

    const Expected font = resolved(face, bold, italic);
    QCOMPARE(widget->font().family(), font.family);
    QCOMPARE(QFontInfo(widget->font()).family(), font.family); // the face is really there
    // The 0.0 in default-font rows is only a filler, so 8.25 is compared instead.
    QCOMPARE(widget->font().pointSizeF(), face.isEmpty() ? 8.25 : points);
    QCOMPARE(widget->font().bold(), font.bold);
    QCOMPARE(widget->font().italic(), font.italic);

    if (kind == "button") {
        auto *button = qobject_cast<QPushButton *>(widget);
        QVERIFY(button);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->geometry(), pixels);
        // A default button would be clicked by Enter from a text box, which
        // enterInTextBoxClicksNothing() rules out.
        QVERIFY(!button->isDefault());
        QCOMPARE(button->focusPolicy(), Qt::StrongFocus);
    } else if (kind == "text") {
        auto *edit = qobject_cast<QLineEdit *>(widget);
        QVERIFY(edit);
        QCOMPARE(edit->text(), caption);
        QCOMPARE(edit->geometry(), pixels);
        QCOMPARE(edit->maxLength(), std::numeric_limits<int>::max()); // any text
        QVERIFY(!edit->validator());
    } else {
        // A cast to the frame's own class, not QLabel, because isAutoSize() belongs to it.
        auto *label = qobject_cast<frame::qt::Label *>(widget);
        QVERIFY(label);
        QCOMPARE(label->text(), caption);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        // Plain text, so that a caption with characters such as < is never taken for markup.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->isAutoSize(), autoSize);
        QCOMPARE(label->pos(), pixels.topLeft());
        // A label that sizes itself follows its font, which may be a substitute, so its size is
        // compared with its own hint rather than with the table.
        if (autoSize)
            QCOMPARE(label->size(), label->sizeHint());
        else
            QCOMPARE(label->size(), pixels.size());
        if (textColour.isValid())
            QCOMPARE(label->palette().color(QPalette::WindowText), textColour);
        QCOMPARE(label->autoFillBackground(), opaque);
        if (opaque)
            QCOMPARE(label->palette().color(QPalette::Window), QColor(255, 224, 192));
        QCOMPARE(label->frameShape(), border ? QFrame::Box : QFrame::NoFrame);
        if (border)
            QCOMPARE(label->lineWidth(), 1);
    }
}

void TestCalculatorWindow::line()
{
    auto *line = m_window->findChild<frame::qt::Line *>("Line1");
    QVERIFY(line);
    QCOMPARE(line->from(), QPoint(16, 216));
    QCOMPARE(line->to(), QPoint(608, 216)); // past the 590-pixel client area: clipped there
    QCOMPARE(line->focusPolicy(), Qt::NoFocus);

    const QImage shot = m_window->grab().toImage();
    // Taken from the painted window: one point along the line, then the last column of the
    // 590-pixel width.
    QCOMPARE(shot.pixelColor(300, 216), QColor(Qt::black));
    QCOMPARE(shot.pixelColor(589, 216), QColor(Qt::black));
    // Two pixels below, the background is back, so the line is thin.
    QCOMPARE(shot.pixelColor(300, 218), QColor(255, 224, 192));
}

void TestCalculatorWindow::tabCycle()
{
    // Command1 is at both ends, so the walk also checks that Tab goes round from Command7. Labels
    // are not in it, as they take no focus.
    const QStringList cycle{"Command1", "Command2", "Text1",    "Text2",    "Command3", "Command4",
                            "Command5", "Text3",    "Command6", "Command7", "Command1"};
    QCOMPARE(QApplication::focusWidget()->objectName(), cycle.front());
    for (qsizetype i = 1; i < cycle.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), cycle[i]);
    }
    // Starts one before the end, since the forward walk stopped on the last entry: index 9 down to
    // 0. The signed index lets the condition i >= 0 end the loop.
    for (qsizetype i = cycle.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), cycle[i]);
    }
}

void TestCalculatorWindow::escapeEnds_data()
{
    QTest::addColumn<QString>("control");
    // The ten controls that can hold the focus, the same ones that tabCycle() visits.
    for (const char *name : {"Command1", "Command2", "Text1", "Text2", "Command3", "Command4", "Command5",
                             "Text3", "Command6", "Command7"})
        QTest::newRow(name) << name;
}

void TestCalculatorWindow::escapeEnds()
{
    QFETCH(QString, control);
    QWidget *widget = m_window->findChild<QWidget *>(control);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
    // Ending shows as a signal that the spy counts; the test program itself goes on.
    QSignalSpy ended(m_window.get(), &FormWindow::endRequested);
    QTest::keyClick(widget, Qt::Key_Escape);
    QCOMPARE(ended.count(), 1);
}

void TestCalculatorWindow::exitButtonEnds()
{
    QSignalSpy ended(m_window.get(), &FormWindow::endRequested);
    QTest::mouseClick(m_window->findChild<QPushButton *>("Command5"), Qt::LeftButton);
    QCOMPARE(ended.count(), 1);
}

void TestCalculatorWindow::enterInTextBoxClicksNothing()
{
    auto *text1 = m_window->findChild<QLineEdit *>("Text1");
    // Together with the 12 typed below this makes valid input, so an arithmetic button clicked by
    // mistake would write into Label3.
    m_window->findChild<QLineEdit *>("Text2")->setText("5");
    text1->setFocus();
    QTest::keyClicks(text1, "12");
    QSignalSpy ended(m_window.get(), &FormWindow::endRequested);
    QTest::keyClick(text1, Qt::Key_Return);
    QTest::keyClick(text1, Qt::Key_Enter);
    QCOMPARE(m_window->findChild<QLabel *>("Label3")->text(), QString());
    QCOMPARE(m_window->findChild<QLabel *>("Label8")->text(), QString());
    QCOMPARE(ended.count(), 0);
    // Enter must not change the text in the box either.
    QCOMPARE(text1->text(), "12");
}

void TestCalculatorWindow::keysOnFocusedButton_data()
{
    // Return is the main key and Enter the one on the number pad; Qt gives them separate codes, so
    // both are tried.
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
}

void TestCalculatorWindow::keysOnFocusedButton()
{
    QFETCH(int, key);
    m_window->findChild<QLineEdit *>("Text1")->setText("12");
    m_window->findChild<QLineEdit *>("Text2")->setText("5");
    auto *subtract = m_window->findChild<QPushButton *>("Command3");
    subtract->setFocus();
    QTest::keyClick(subtract, Qt::Key(key));
    // 12 - 5: the focused button ran, although it is not the window's default button.
    QCOMPARE(m_window->findChild<QLabel *>("Label3")->text(), "7");
}

void TestCalculatorWindow::heldKeysClickOnce_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("clicked");
    QTest::newRow("Enter on Вычесть!") << "Command3" << int(Qt::Key_Return) << "Command3";
    // Esc is pressed in a text box but must arrive as a click on Command5, so the spy watches a
    // different widget from the one that gets the key.
    QTest::newRow("Esc in 1 число") << "Text1" << int(Qt::Key_Escape) << "Command5";
}

// A held key is one press and then its repeats: the command runs once.
void TestCalculatorWindow::heldKeysClickOnce()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(QString, clicked);
    auto *widget = m_window->findChild<QWidget *>(focused);
    widget->setFocus();
    QSignalSpy clicks(m_window->findChild<QPushButton *>(clicked), &QPushButton::clicked);
    // The first event is the real press; the three after it carry the auto-repeat flag. No release
    // is sent, as the key is still held.
    for (bool repeat : {false, true, true, true}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(widget, &press);
    }
    QCOMPARE(clicks.count(), 1);
}

// Qt turns the application right to left in a Hebrew or Arabic locale, or with -reverse; the
// window, built before or after, is drawn as it is in any other.
void TestCalculatorWindow::leftToRightInRightToLeft()
{
    // Both texts start with a minus sign, which right-to-left layout would move to the other side
    // of the digits, so a wrong direction shows in the image.
    auto fill = [](FormWindow &window) {
        window.findChild<QLineEdit *>("Text1")->setText("-90");
        window.label("Label3").setCaption(u"-7");
        return window.grab().toImage();
    };
    const QImage leftToRight = fill(*m_window);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    // The same window as in the first image, painted again after the application has changed
    // direction; the window named after is built under the new direction.
    const QImage before = fill(*m_window);
    FormWindow after(calculator::form());
    after.show();
    const QImage built = fill(after);
    // Put back before anything is compared: a failed check returns at once and would leave the
    // application right to left for the tests that follow.
    QApplication::setLayoutDirection(Qt::LeftToRight);
    QCOMPARE(after.layoutDirection(), Qt::LeftToRight);
    // Each child is checked by itself, and the message names the one that differs.
    for (QWidget *widget : after.findChildren<QWidget *>())
        QVERIFY2(widget->layoutDirection() == Qt::LeftToRight, qPrintable(widget->objectName()));
    QVERIFY(before == leftToRight);
    QVERIFY(built == leftToRight);
}

void TestCalculatorWindow::glyphsAndFit()
{
    // Every caption, and anything a number box or result can show, has its glyphs.
    const QString numberCharacters = "0123456789,.-+Ee ";
    for (QWidget *widget : m_window->findChildren<QWidget *>()) {
        // Stays empty for other kinds of widget, so the glyph loop has nothing to check for them.
        QString text;
        if (auto *button = qobject_cast<QPushButton *>(widget))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text() + (label->text().isEmpty() ? numberCharacters : QString());
        else if (qobject_cast<QLineEdit *>(widget))
            text = numberCharacters;
        const QFontMetrics metrics(widget->font());
        // Goes by whole code points, so a character stored as a surrogate pair is looked up as
        // one.
        for (char32_t c : text.toUcs4())
            QVERIFY2(metrics.inFontUcs4(c),
                     qPrintable(widget->objectName() + ": missing " + QString::fromUcs4(&c, 1)));

        if (auto *button = qobject_cast<frame::qt::Button *>(widget)) {
            // As built, each caption fits its button on one line, even in a substitute font.
            QVERIFY2(!button->isWrapped(), qPrintable(button->objectName()));
            QVERIFY2(button->rect().contains(button->captionBounds()), qPrintable(button->objectName()));
        }
        if (auto *label = qobject_cast<frame::qt::Label *>(widget)) {
            // Labels that size themselves grow with their text and need no such check.
            if (!label->isAutoSize())
                QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->contentsRect().width(),
                         qPrintable(label->objectName()));
        }
    }
}

void TestCalculatorWindow::longCaptions_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("smaller"); // drawn below the described size

    // Short results must stay at the described size; the rows with true are too wide for it and
    // must be drawn smaller.
    QTest::newRow("Label3 7") << "Label3"
                              << "7" << false;
    QTest::newRow("Label3 -0.866") << "Label3"
                                   << "-0.866" << false;
    QTest::newRow("Label3 5 / 12") << "Label3"
                                   << "0.416666666666667" << true;
    QTest::newRow("Label3 1 / 3") << "Label3"
                                  << "0.333333333333333" << true;
    QTest::newRow("Label3 2 / 3, Russian") << "Label3"
                                           << "0,666666666666667" << true;
    // The 16 typed digits are shown rounded to 15, with an exponent.
    QTest::newRow("Label3 1234567890123456 + 0") << "Label3"
                                                 << "1.23456789012346E+15" << true;
    QTest::newRow("Label3 1 / 30000") << "Label3"
                                      << "3.33333333333333E-05" << true;
    // With 22 characters, the longest text in these rows.
    QTest::newRow("Label3 -DBL_MAX") << "Label3"
                                     << "-1.79769313486232E+308" << true;
    QTest::newRow("Label8 -0.866") << "Label8"
                                   << "-0.866" << false;
    // Label8 is 1815 twips wide against 3015 for Label3, 121 pixels against 201, so the same
    // caption must shrink further here.
    QTest::newRow("Label8 1 / 3") << "Label8"
                                  << "0.333333333333333" << true;
    QTest::newRow("Label8 -DBL_MAX") << "Label8"
                                     << "-1.79769313486232E+308" << true;
}

void TestCalculatorWindow::longCaptions()
{
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(bool, smaller);

    auto *widget = m_window->findChild<frame::qt::Label *>(label);
    QVERIFY(widget);
    // Set through the frame's interface, the way a command does it, so the fitting under test
    // takes place.
    m_window->label(label.toStdString()).setCaption(caption.toStdU16String());
    // A screen reader must get the whole caption, however small it is drawn.
    QCOMPARE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name), caption);
    // Fitting may change the size only, never the face or the weight.
    QCOMPARE(widget->font().family(), widget->describedFont().family());
    QCOMPARE(widget->font().bold(), widget->describedFont().bold());
    QCOMPARE(widget->font().pointSizeF() < widget->describedFont().pointSizeF(), smaller);

    // The ink, as painted: one line, clear of the frame, as wide as the whole caption.
    const QImage shot = m_window->grab(widget->geometry()).toImage();
    // Leaves out the one-pixel frame, which would otherwise count as ink.
    const QRect inner = shot.rect().adjusted(1, 1, -1, -1);
    const QColor background(255, 224, 192);
    QRect ink;
    QList<bool> inkRows(shot.height(), false);
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            if (shot.pixelColor(x, y) != background) {
                // The rectangle grows to take in each pixel that differs from the background;
                // inkRows notes which rows had any.
                ink |= QRect(x, y, 1, 1);
                inkRows[y] = true;
            }
    QVERIFY(!ink.isEmpty());
    // The extra pixel on each side keeps the text from touching the frame.
    QVERIFY2(inner.adjusted(1, 1, -1, -1).contains(ink), qPrintable(QString("ink %1,%2 %3x%4 in %5x%6")
                                                                        .arg(ink.x())
                                                                        .arg(ink.y())
                                                                        .arg(ink.width())
                                                                        .arg(ink.height())
                                                                        .arg(shot.width())
                                                                        .arg(shot.height())));
    // Two lines of text would leave an empty row between them, inside the ink's rectangle.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        QVERIFY2(inkRows[y], "the caption is on more than one line");
    const QFontMetrics metrics(widget->font());
    // Catches lines set so close that no empty row is left: together they would be taller than one
    // line of the font.
    QVERIFY(ink.height() <= metrics.height());
    // A caption cut off at either end would be narrower than its measured width; 2 pixels are
    // allowed for smoothed edges.
    QVERIFY2(std::abs(ink.width() - metrics.tightBoundingRect(caption).width()) <= 2,
             qPrintable(QString("ink %1 wide, caption %2")
                            .arg(ink.width())
                            .arg(metrics.tightBoundingRect(caption).width())));
    // Shrunk no more than needed: the ink must fill over nine tenths of captionWidth().
    if (smaller)
        QVERIFY2(ink.width() > widget->captionWidth() * 0.9, qPrintable(QString::number(ink.width())));
}

void TestCalculatorWindow::wrapFollowsTheButton_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("points"); // 0: the button's own
    QTest::addColumn<bool>("wrapped");

    // A null caption, an invalid size and 0 points each mean that this property stays as built;
    // here nothing changes at all.
    QTest::newRow("as built") << QString() << QSize() << 0.0 << false;
    QTest::newRow("longer caption") << "Сложить и разделить" << QSize() << 0.0 << true;
    QTest::newRow("narrower") << QString() << QSize(30, 33) << 0.0 << true;
    // The same caption wraps at the built width but not at 300 pixels, so the wrap must be worked
    // out from the new size.
    QTest::newRow("wider, longer caption") << "Сложить и разделить" << QSize(300, 33) << 0.0 << false;
    QTest::newRow("larger face") << QString() << QSize() << 24.0 << true;
}

void TestCalculatorWindow::wrapFollowsTheButton()
{
    // The decision is kept between paints: after a change the button must paint as one
    // built that way from the start.
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(qreal, points);
    QFETCH(bool, wrapped);

    auto *button = m_window->findChild<frame::qt::Button *>("Command1");
    QVERIFY(button);
    QVERIFY(!button->isWrapped());
    (void)button->grab(); // painted once as built
    if (!caption.isEmpty())
        button->setText(caption);
    // A default QSize is -1 x -1 and so not valid, which leaves the button's size alone.
    if (size.isValid())
        button->resize(size);
    if (points > 0) {
        QFont font = button->font();
        font.setPointSizeF(points);
        button->setFont(font);
    }
    QCOMPARE(button->isWrapped(), wrapped);

    // The reference button gets its final caption, font and size before it is first painted. It is
    // a child of the same window, so it takes over the same palette, and as a local it is gone
    // before the window is.
    frame::qt::Button fresh(button->text(), m_window.get());
    // Styles may draw or measure an auto-default button differently, so this has to match the
    // window's buttons before images are compared.
    fresh.setAutoDefault(false);
    fresh.setFocusPolicy(button->focusPolicy());
    fresh.setFont(button->font());
    fresh.setGeometry(button->geometry());
    QCOMPARE(fresh.isWrapped(), wrapped);
    QCOMPARE(button->captionBounds(), fresh.captionBounds());
    // Command1 has had the focus since the window opened; its focus mark would make the images
    // differ.
    button->clearFocus();
    QCOMPARE(button->grab().toImage(), fresh.grab().toImage());
}

void TestCalculatorWindow::enlargingMovesNothing()
{
    // Keyed by object name, so the second loop does not depend on the order in which children are
    // listed.
    QHash<QString, QRect> before;
    for (QWidget *widget : m_window->findChildren<QWidget *>())
        before.insert(widget->objectName(), widget->geometry());
    m_window->resize(900, 700);
    QCOMPARE(m_window->size(), QSize(900, 700));
    for (QWidget *widget : m_window->findChildren<QWidget *>())
        QCOMPARE(widget->geometry(), before.value(widget->objectName()));
    const QImage shot = m_window->grab().toImage();
    // This point lies outside the built 590 x 414 area, so the background must cover the added
    // space too.
    QCOMPARE(shot.pixelColor(850, 650), QColor(255, 224, 192));
}

void TestCalculatorWindow::accessibility()
{
    auto name = [this](const char *control) {
        QAccessibleInterface *a =
            QAccessible::queryAccessibleInterface(m_window->findChild<QWidget *>(control));
        return a ? a->text(QAccessible::Name) : QString("<none>");
    };
    auto description = [this](const char *control) {
        QAccessibleInterface *a =
            QAccessible::queryAccessibleInterface(m_window->findChild<QWidget *>(control));
        return a ? a->text(QAccessible::Description) : QString("<none>");
    };
    // A text box has no caption of its own, so its name is the caption of the label above it.
    QCOMPARE(name("Text1"), "1 число");
    QCOMPARE(name("Text2"), "2 число");
    QCOMPARE(name("Text3"), "угол в градусах:");
    QCOMPARE(name("Command1"), "Сложить!");
    QCOMPARE(name("Command5"), "Выход!");
    // The description says what the label is; its name, checked further down, is the value it
    // shows.
    QCOMPARE(description("Label3"), "Результат");
    QCOMPARE(description("Label8"), "Результат угла");

    // A result label is read as the result it shows.
    m_window->findChild<QLineEdit *>("Text1")->setText("12");
    m_window->findChild<QLineEdit *>("Text2")->setText("5");
    QTest::mouseClick(m_window->findChild<QPushButton *>("Command1"), Qt::LeftButton);
    QCOMPARE(name("Label3"), "17");

    // And told to a screen reader at once, with what it is; nothing at start.
    auto *announcer = m_window->findChild<frame::qt::Announcer *>();
    QVERIFY(announcer);
    QCOMPARE(QAccessible::queryAccessibleInterface(announcer)->role(), QAccessible::Notification);
    // Joins the label's description and its value, for 12 + 5, into one message.
    QCOMPARE(announcer->message(), "Результат: 17");
    m_window->findChild<QLineEdit *>("Text3")->setText("30");
    QTest::mouseClick(m_window->findChild<QPushButton *>("Command6"), Qt::LeftButton);
    // The sine of 30°. The new message replaces the one about the sum.
    QCOMPARE(announcer->message(), "Результат угла: 0.5");
    m_window->findChild<QLineEdit *>("Text2")->setText("0");
    {
        // Takes the division error in this block and does nothing with it, so the failing click
        // needs nobody to answer it.
        frame::qt::ScopedErrorSink sink([](const frame::qt::ErrorReport &, QWidget *) {});
        QTest::mouseClick(m_window->findChild<QPushButton *>("Command2"), Qt::LeftButton);
    }
    QCOMPARE(announcer->message(), "Результат угла: 0.5"); // a failed command changes nothing
}

// Runs the private slots as tests with an application object; the .moc include below supplies the
// meta-object code for the class in this source file.
QTEST_MAIN(TestCalculatorWindow)
#include "tst_calculatorwindow.moc"
