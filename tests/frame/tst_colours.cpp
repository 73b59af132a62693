// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The colours every window layer draws a control in: a window with described colours is
// fixed throughout, one without follows the theme, and what each shows is readable.

#include "calculator/form.h"
#include "frame/colours.h"
#include "pictures/form.h"

#include <QTest>

#include <cmath>

using namespace frame;

namespace {

constexpr Font kArial{u"Arial", 9.75, 400, false, 204};

// WCAG's contrast ratio of two 0x00BBGGRR colours.
double contrast(Colour a, Colour b)
{
    const auto luminance = [](Colour c) {
        const auto channel = [](unsigned value) {
            const double v = value / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c & 0xFF) + 0.7152 * channel((c >> 8) & 0xFF) +
               0.0722 * channel((c >> 16) & 0xFF);
    };
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

const Control &named(const Form &form, std::string_view name)
{
    for (const Control &control : form.controls)
        if (control.name == name)
            return control;
    qFatal("no control %s", std::string(name).c_str());
}

// clang-format off
constexpr Control kBlueCaption[] = {
    label ("Label1", 0, u"Blue", {0, 0, 900, 450}, kArial, {.textColour = 0x00FF0000}),
    label ("Label2", 1, u"", {0, 600, 900, 450}, kArial, {.border = true}),
    textBox("Text1", 2, {0, 1200, 900, 450}, kArial),
};
constexpr Control kPlain[] = {
    label ("Label1", 0, u"", {0, 0, 900, 450}, kArial, {.border = true}),
    textBox("Text1", 1, {0, 600, 900, 450}, kArial),
    line  ("Line1", 0, 1200, 900, 1200),
};
// clang-format on
constexpr Form kBlueCaptionForm{.name = "Form1", .controls = kBlueCaption};
constexpr Form kPlainForm{.name = "Form1", .controls = kPlain};

} // namespace

class TestColours : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void describedWindowIsFixed();
    void resultsAreBlackOnTheDescribedBackground();
    void textColourAloneFixesTheWindow();
    void undescribedWindowFollowsTheTheme();
};

void TestColours::describedWindowIsFixed()
{
    const Form &form = calculator::form();
    QVERIFY(fixesColours(form));
    QCOMPARE(windowBackground(form), form.background);
    for (const Control &control : form.controls) {
        const ControlColours colours = controlColours(form, control);
        if (control.kind == ControlKind::Button) {
            // The style's face and its caption, a pair from one theme.
            QVERIFY(!colours.text && !colours.background && !colours.border);
            continue;
        }
        // Nothing of the theme's is left to land on a described colour, and what is drawn
        // reads against what it is drawn on.
        QVERIFY2(colours.text && colours.background, control.name.data());
        QVERIFY2(contrast(*colours.text, *colours.background) >= 4.5, control.name.data());
        QCOMPARE(colours.border.has_value(), control.label.border);
    }
}

void TestColours::resultsAreBlackOnTheDescribedBackground()
{
    const Form &form = calculator::form();
    for (const std::string_view name : {"Label3", "Label8"}) {
        const ControlColours colours = controlColours(form, named(form, name));
        QCOMPARE(colours.text, kClassicWindowText);
        QCOMPARE(colours.background, form.background);
        QCOMPARE(colours.border, kClassicWindowFrame);
    }
    // A described colour stays what it is, on its own background or on the window's.
    const ControlColours angle = controlColours(form, named(form, "Label9"));
    QCOMPARE(angle.text, named(form, "Label9").label.textColour);
    QCOMPARE(angle.background, named(form, "Label9").label.background);
    QCOMPARE(controlColours(form, named(form, "Label1")).text, Colour(0x00FF0000));
    QCOMPARE(controlColours(form, named(form, "Text1")).background, kClassicWindow);
    QCOMPARE(controlColours(form, named(form, "Text1")).text, kClassicWindowText);
    QCOMPARE(controlColours(form, named(form, "Line1")).text, kClassicWindowText);
}

void TestColours::textColourAloneFixesTheWindow()
{
    // Blue text must not land on a dark theme's window: the window takes the classic face.
    QCOMPARE(windowBackground(kBlueCaptionForm), kClassicButtonFace);
    const ControlColours blue = controlColours(kBlueCaptionForm, kBlueCaption[0]);
    QCOMPARE(blue.text, Colour(0x00FF0000));
    QCOMPARE(blue.background, kClassicButtonFace);
    const ControlColours result = controlColours(kBlueCaptionForm, kBlueCaption[1]);
    QCOMPARE(result.text, kClassicWindowText);
    QCOMPARE(result.border, kClassicWindowFrame);
    QCOMPARE(controlColours(kBlueCaptionForm, kBlueCaption[2]).background, kClassicWindow);
}

void TestColours::undescribedWindowFollowsTheTheme()
{
    for (const Form *form : {&kPlainForm, &pictures::form()}) {
        QVERIFY(!fixesColours(*form));
        QVERIFY(!windowBackground(*form));
        for (const Control &control : form->controls) {
            const ControlColours colours = controlColours(*form, control);
            QVERIFY2(!colours.text && !colours.background && !colours.border, control.name.data());
        }
    }
}

QTEST_APPLESS_MAIN(TestColours)
#include "tst_colours.moc"
