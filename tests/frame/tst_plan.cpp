// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window plan: pixels by one rounding rule at every scale, the faces that stand in, the
// focus order, the caption's room and fit, and every character a window may show.

#include "calculator/form.h"
#include "frame/plan.h"
#include "frame/planjson.h"
#include "pictures/form.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace frame;

Q_DECLARE_METATYPE(const frame::Form *)

namespace {

constexpr Font kArial{u"Arial", 9.75, 400, false, 204};

void noClick(Window &) {}

// clang-format off
constexpr Control kControls[] = {
    button ("Command2", 5, u"Later", {0, 0, 1015, 500}),
    textBox("Text1", 2, {1015, 7, 1015, 500}, kArial, "Label1"),
    label  ("Label1", 0, u"Named", {0, 600, 900, 450}, kArial, {.autoSize = true}),
    label  ("Label2", 1, u"", {1000, 600, 1500, 450}, kArial, {.border = true}, u"Result"),
    button ("Command1", 3, u"First", {0, 1200, 1000, 500}, {}, /*cancel=*/true),
    line   ("Line1", 2000, 1300, 10, 1300),
    image  ("Image1", {22, 23, 1000, 1000}, u"picture1", u"Picture"),
};
constexpr Click kClicks[] = {{"Command1", noClick}, {"Command2", noClick}};
// clang-format on
constexpr Form kForm{.name = "Form1", .program = u"Test", .caption = u"Title", .clientWidth = 3000,
                     .clientHeight = 2000, .controls = kControls, .clicks = kClicks};

// A measure as a font engine's, simplified: every character as wide as half the pixel size.
double halfEm(const Face &face, std::u16string_view text)
{
    return static_cast<double>(text.size()) * face.pixels / 2;
}

} // namespace

class TestPlan : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void rounding_data();
    void rounding();
    void edgesMeet();
    void faces();
    void focus();
    void fitting();
    void measuredOnce_data();
    void measuredOnce();
    void characters();
    void pageTitles_data();
    void pageTitles();
    void json();
};

void TestPlan::rounding_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<int>("pixels");
    QTest::newRow("scale 1") << 5640 << 96 << 376;
    QTest::newRow("scale 2") << 5640 << 192 << 752;
    QTest::newRow("half up at 144") << 15 << 144 << 2; // 1.5
    QTest::newRow("below half at 120") << 7 << 96 << 0; // 0.47
    QTest::newRow("half at 96") << 8 << 96 << 1; // 0.53
    QTest::newRow("negative half away") << -15 << 144 << -2;
    QTest::newRow("large") << 1'000'000 << 288 << 200'000;
}

void TestPlan::rounding()
{
    QFETCH(int, twips);
    QFETCH(int, dpi);
    QFETCH(int, pixels);
    QCOMPARE(toPixels(twips, dpi), pixels);
}

void TestPlan::edgesMeet()
{
    // Command2 ends where Text1 starts, at 1015 twips: 101.5 px at 144 dpi. Both round that
    // edge to 102, and Text1's right edge (2030 twips, 203 px) gives it 101 px: its width
    // rounded on its own (102) would end it a pixel past a control at 2030.
    const WindowPlan plan = planWindow(kForm, {.dotsPerInch = 144});
    const PixelRect a = plan.find("Command2")->rect, b = plan.find("Text1")->rect;
    QCOMPARE(a, (PixelRect{0, 0, 102, 50}));
    QCOMPARE(b, (PixelRect{102, 1, 101, 50}));
    QCOMPARE(plan.width, 300);
    QCOMPARE(plan.height, 200);
    // A line drawn right to left keeps its ends; its box spans them, both end pixels in.
    const ControlPlan &line = *plan.find("Line1");
    QCOMPARE(line.from, (PixelPoint{200, 130}));
    QCOMPARE(line.to, (PixelPoint{1, 130}));
    QCOMPARE(line.rect, (PixelRect{1, 130, 200, 1}));
}

void TestPlan::faces()
{
    // Nothing installed: every face its stand-in, with the stand-in's weight and slant.
    const WindowPlan bare = planWindow(calculator::form(), {});
    QCOMPARE(bare.find("Command1")->face, (Face{u"Liberation Sans", 9.75, 13, 400, false, 204}));
    QCOMPARE(bare.find("Label3")->face, (Face{u"DejaVu Sans", 14.25, 19, 700, false, 204}));
    QCOMPARE(bare.find("Label1")->face, (Face{u"Liberation Serif", 27.75, 37, 700, true, 204}));
    QCOMPARE(bare.find("Command5")->face.family, u"Liberation Sans"); // the window's default
    // The described face where the place has it, at the place's pixels.
    const Place withArial{.dotsPerInch = 192, .installed = [](const Font &f) { return f.face == u"Arial"; }};
    const WindowPlan arial = planWindow(calculator::form(), withArial);
    QCOMPARE(arial.find("Command1")->face, (Face{u"Arial", 9.75, 26, 400, false, 204}));
    QCOMPARE(arial.find("Label3")->face.family, u"DejaVu Sans");
    QCOMPARE(arial.find("Label3")->face.pixels, 38.0);
}

void TestPlan::focus()
{
    const WindowPlan plan = planWindow(kForm, {});
    QStringList order;
    for (std::size_t index : plan.focusOrder)
        order << QString::fromUtf8(plan.controls[index].name.data(), qsizetype(plan.controls[index].name.size()));
    // Labels keep their tab index but never take the focus; the rest by tab index.
    QCOMPARE(order, (QStringList{"Text1", "Command1", "Command2"}));
    QCOMPARE(plan.controls[*plan.firstFocus].name, "Text1");
    QCOMPARE(plan.controls[*plan.cancelButton].name, "Command1");
    QCOMPARE(plan.find("Label1")->focusPosition, -1);
    QCOMPARE(plan.find("Command2")->focusPosition, 2);
    QCOMPARE(plan.find("Text1")->textLimit, kNoTextLimit);
    QCOMPARE(plan.find("Text1")->accessibleName, u"Named"); // its buddy's caption
    QCOMPARE(plan.find("Text1")->labelledBy, "Label1");
    QVERIFY(plan.find("Label2")->live);
    QVERIFY(plan.find("Image1")->live);
    QVERIFY(!plan.find("Image1")->shownAtStart);
    QVERIFY(!plan.find("Label1")->live);
    QVERIFY(plan.find("Command2")->click == noClick);
    QCOMPARE(planWindow(pictures::form(), {}).cancelButton, std::nullopt);
    // A window that describes no colour follows the theme, or stands on the classic face
    // where the place has no theme.
    QCOMPARE(planWindow(pictures::form(), {}).background, std::nullopt);
    QCOMPARE(planWindow(pictures::form(), {.hasTheme = false}).background, toRgb(kClassicButtonFace));
    QCOMPARE(planWindow(calculator::form(), {.hasTheme = false}).background, toRgb(0x00C0E0FF));
}

void TestPlan::fitting()
{
    const Place place{.measure = halfEm};
    const WindowPlan plan = planWindow(kForm, place);
    const ControlPlan &result = *plan.find("Label2");
    // 13 px Arial: an 'x' is 6.5 wide, rounds to 7, half of it is 3.
    QCOMPARE(result.captionGap, 3);
    QCOMPARE(result.captionRoom, 100 - 2 - 6);
    QCOMPARE(result.fit, Fit::Shrink);
    QCOMPARE(plan.find("Label1")->fit, Fit::Grow);
    QCOMPARE(plan.find("Command1")->fit, Fit::Wrap);
    QCOMPARE(plan.find("Text1")->fit, Fit::None);
    // 92 px of room: 14 characters at 6.5 px fit, 15 do not; then the largest quarter point
    // at which 15 characters are at most 92 px: 92 * 2 / 15 px = 9.2 pt.
    QCOMPARE(fittedPoints(result, u"12345678901234", place), 9.75);
    QCOMPARE(fittedPoints(result, u"123456789012345", place), 9.0);
    // Unmeasured, nothing is fitted and no gap kept.
    const WindowPlan unmeasured = planWindow(kForm, {});
    QCOMPARE(unmeasured.find("Label2")->captionGap, 0);
    QCOMPARE(fittedPoints(*unmeasured.find("Label2"), u"123456789012345", {}), 9.75);
}

void TestPlan::measuredOnce_data()
{
    static constexpr Control kFramed[] = {
        label("Label1", 0, u"", {0, 0, 1500, 450}, kArial, {.border = true}, u"Result"),
        label("Label2", 1, u"12", {0, 600, 1500, 450}, kArial, {.border = true}, u"Result"),
        label("Label3", 2, u"", {0, 1200, 1500, 450}, kArial, {.border = true}, u"Result"),
        label("Label4", 3, u"123456789012345", {0, 1800, 900, 450}, kArial, {}, u""),
    };
    static constexpr Form kFramedForm{.name = "Form1", .program = u"Test", .caption = u"Title",
                                      .clientWidth = 3000, .clientHeight = 3000, .controls = kFramed};
    QTest::addColumn<const Form *>("form");
    QTest::addColumn<QStringList>("measured"); // what is laid out, in order

    // Three framed labels of one face: one 'x'; the empty ones need nothing else, the caption
    // that fits one measure, the one that does not more.
    QTest::newRow("framed labels of one face") << &kFramedForm << QStringList{"x", "12", "123456789012345"};
    // Two empty framed result labels in one stand-in face; two captions that fit.
    QTest::newRow("Numerel") << &calculator::form() << QStringList{"x", "Результат:", "угол в градусах:"};
    QTest::newRow("Pictavo") << &pictures::form() << QStringList{};
}

void TestPlan::measuredOnce()
{
    QFETCH(const Form *, form);
    QFETCH(QStringList, measured);

    QStringList calls;
    QStringList twice;
    QList<std::pair<Face, QString>> seen;
    const Place place{.measure = [&](const Face &face, std::u16string_view text) {
        const QString caption = QString::fromStdU16String(std::u16string(text));
        if (seen.contains(std::pair(face, caption)))
            twice.append(caption);
        seen.append({face, caption});
        calls.append(caption);
        return halfEm(face, text);
    }};
    const WindowPlan plan = planWindow(*form, place);
    QVERIFY2(!calls.contains(QString()), "an empty caption was measured");
    QCOMPARE(twice, QStringList());
    // A caption too wide is laid out in more sizes, each once; the rest once or not at all.
    QStringList once;
    for (const QString &call : calls)
        if (once.isEmpty() || once.back() != call)
            once.append(call);
    QCOMPARE(once.join(u'|'), measured.join(u'|'));
    for (const ControlPlan &control : plan.controls)
        if (control.fit == Fit::Shrink && control.caption.size() < 15)
            QCOMPARE(control.captionPoints, control.face.points);
}

void TestPlan::characters()
{
    for (const Form *form : {&calculator::form(), &pictures::form()}) {
        const WindowPlan plan = planWindow(*form, {});
        const std::u16string &set = plan.characters;
        QVERIFY(std::is_sorted(set.begin(), set.end()));
        QVERIFY(std::adjacent_find(set.begin(), set.end()) == set.end());
        // Typed letters, the end text, every error box and the captions all have their glyphs.
        for (std::u16string_view text :
             {std::u16string_view(u"йцукенгшщзхъфывапролджэячсмитьбюЁёЙЦУКЕН"), std::u16string_view(plan.texts.ended), std::u16string_view(plan.texts.notLoaded),
              std::u16string_view(plan.texts.noWebAssembly),
              std::u16string_view(u"Ошибка выполнения '6':Переполнение Недопустимый рисунок"),
              std::u16string_view(plan.controls.front().caption), std::u16string_view(u"1,5E+15 -0.25")})
            for (char16_t c : text)
                QVERIFY2(set.find(c) != std::u16string::npos, qPrintable(QString(QChar(c))));
    }
}

void TestPlan::pageTitles_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("page");
    QTest::newRow("caption and program") << "Form1" << "Numerel" << QString::fromUtf16(u"Form1 \u2014 Numerel");
    QTest::newRow("caption is the program") << "Numerel" << "Numerel" << "Numerel";
    QTest::newRow("no caption") << "" << "Numerel" << "Numerel";
    QTest::newRow("no program") << "Form1" << "" << "Form1";
    QTest::newRow("Russian caption") << QString::fromUtf16(u"Окно") << "Pictavo"
                                     << QString::fromUtf16(u"Окно \u2014 Pictavo");
}

void TestPlan::pageTitles()
{
    QFETCH(QString, title);
    QFETCH(QString, program);
    QFETCH(QString, page);
    QCOMPARE(QString::fromStdU16String(pageTitle(title.toStdU16String(), program.toStdU16String())), page);
}

void TestPlan::json()
{
    const WindowPlan plan = planWindow(calculator::form(), {.dotsPerInch = 192, .localeSeparator = u","});
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(planJson(plan)), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    const QJsonObject window = document.object();
    QCOMPARE(window["background"].toString(), "#ffe0c0");
    QCOMPARE(window["decimalSeparator"].toString(), ",");
    QCOMPARE(window["cancelButton"].toString(), "Command5");
    // Both programs' tabs name the window and the program.
    QCOMPARE(window["pageTitle"].toString(), QString::fromUtf16(u"Form1 \u2014 Numerel"));
    QCOMPARE(planWindow(pictures::form(), {}).pageTitle, u"Form1 \u2014 Pictavo");
    QCOMPARE(window["texts"].toObject()["ended"].toString(), QString::fromStdU16String(plan.texts.ended));
    const QJsonObject label = window["controls"].toArray()[8].toObject();
    QCOMPARE(label["name"].toString(), "Label3");
    QCOMPARE(label["kind"].toString(), "label");
    QCOMPARE(label["rect"].toObject()["width"].toInt(), 402);
    QCOMPARE(label["face"].toObject()["family"].toString(), "DejaVu Sans");
    QCOMPARE(label["accessibleDescription"].toString(), "Результат");
    QVERIFY(label["textLimit"].isNull());
    QCOMPARE(label["fit"].toString(), "shrink");
    QCOMPARE(window["controls"].toArray()[18].toObject()["kind"].toString(), "line");

    // At 100 dots per inch no face is a whole number of pixels: each reads back as planned.
    const WindowPlan odd = planWindow(calculator::form(), {.dotsPerInch = 100});
    const QJsonArray controls = QJsonDocument::fromJson(QByteArray::fromStdString(planJson(odd)))["controls"].toArray();
    QCOMPARE(controls.size(), static_cast<qsizetype>(odd.controls.size()));
    for (qsizetype i = 0; i < controls.size(); ++i) {
        const QJsonObject face = controls[i].toObject()["face"].toObject();
        QCOMPARE(face["pixels"].toDouble(), odd.controls[i].face.pixels);
        QCOMPARE(face["points"].toDouble(), odd.controls[i].face.points);
        QCOMPARE(controls[i].toObject()["rect"].toObject()["left"].toInt(), odd.controls[i].rect.left);
    }
}

QTEST_APPLESS_MAIN(TestPlan)
#include "tst_plan.moc"
