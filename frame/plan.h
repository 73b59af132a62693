// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window plan: everything a person sees or hears of a window, decided once from its
// description and the facts of the place it is shown in. A window layer reads the plan and
// realises it with its toolkit; it converts no unit, picks no face, orders no focus and words
// no message of its own.
//
// Worked example, Numerel's result label Label3 at 96 dots per inch:
//   described  {5640, 1560, 3015, 615} twips, Arial Black 14.25 pt bold, bordered
//   planned    rect {376, 104, 201, 41} px, DejaVu Sans 700 at 19 px (14.25 pt) where Arial
//              Black is missing, border 1 px, caption gap g = half the advance of 'x' at
//              19 px, caption room 201 - 2 - 2g px, Fit::Shrink, focusPosition -1, live:
//              "Результат: <caption>" is told to screen readers after a command sets it.
// At 192 dots per inch the same label is {752, 208, 402, 82} px at 38 px.

#include "announcements.h"
#include "colours.h"
#include "description.h"
#include "runtimeerror.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace frame {

// The description's units: 1440 twips and 72 points to an inch.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr double kPointsPerInch = 72.0;
// The dots per inch at which one pixel is one twips/15 and one CSS pixel: scale 1.
inline constexpr int kBaseDotsPerInch = 96;

struct PixelPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const PixelPoint &, const PixelPoint &) = default;
};

// Every edge is rounded where it falls, so that controls that meet in twips meet in pixels
// at every scale; the width and height are what lies between the rounded edges.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelRect &, const PixelRect &) = default;
};

// A colour as every toolkit takes it.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Rgb &, const Rgb &) = default;
};

// The face a control is drawn in: the described one where the place has it, else its
// stand-in (description.h), at the size asked for in points and in the place's pixels.
struct Face {
    std::u16string family;
    double points = 0;
    double pixels = 0; // points at the place's dots per inch
    int weight = 400;
    bool italic = false;
    int charset = 0; // the character set a Win32 font is asked for
    friend bool operator==(const Face &, const Face &) = default;
};

// What a caption does when it does not fit its control.
enum class Fit {
    None,   // no caption (a text box, a line, a picture)
    Grow,   // a label that takes its caption's size
    Shrink, // a fixed label: one line, at the largest quarter point that fits (captionfit.h)
    Wrap,   // a button: onto centred lines, as the toolkit wraps a button's caption
};

// A text box takes any text: no limit is set on any layer.
inline constexpr std::size_t kNoTextLimit = std::numeric_limits<std::size_t>::max();

struct ControlPlan {
    const Control *control = nullptr; // its description
    std::string_view name;
    ControlKind kind = ControlKind::Label;
    PixelRect rect;                   // a line's is the box its two ends span
    PixelPoint from, to;              // a line's two ends
    Face face;                        // its caption's or text's; a line's and picture's too
    std::optional<Rgb> text;          // none: the theme's (colours.h)
    std::optional<Rgb> background;    // none: the theme's, or the window's under a transparent label
    bool fills = false;               // paints its own background rather than showing the window's
    int border = 0;                   // a single line border's width in pixels; 0: none
    std::optional<Rgb> borderColour;  // none: the theme's
    bool shownAtStart = true;         // pictures start hidden
    int focusPosition = -1;           // its place in the focus order; -1: never takes the focus
    bool cancel = false;              // Esc clicks it
    std::size_t textLimit = kNoTextLimit;
    Fit fit = Fit::None;
    int captionGap = 0;               // kept clear at the caption's start, top and end
    int captionRoom = 0;              // the width a Shrink caption has inside border and gaps
    std::u16string caption;           // as built: a button's or label's caption, a box's text
    double captionPoints = 0;         // the size the built caption is drawn at (Shrink: fitted)
    std::u16string accessibleName;    // a picture's own, a text box's buddy's caption
    std::string_view labelledBy;      // the label that names it, by name
    std::u16string_view accessibleDescription; // what a result is
    bool live = false;                // its changes are told to screen readers (announcements.h)
    std::u16string_view picture;      // the stored picture's name
    ClickHandler click = nullptr;
};

// The frame's own texts, in one wording for every layer. An error box says errorReport()
// (runtimeerror.h) under errorTitle; what a screen reader is told after a command is worded
// by Announcements; a window that cannot be built says cannotBuildMessage() (check.h).
struct FrameTexts {
    std::u16string errorTitle;                            // the program's name
    std::u16string errorButton = u"OK";                   // the error box's one button
    std::u16string errorClose = u"Закрыть";               // its close button, where a layer draws its title bar
    std::u16string ended = u"Программа завершена. Чтобы запустить её снова, обновите страницу.";
    // What a browser page says when the program cannot run in it at all.
    std::u16string noScript = u"Программе нужен JavaScript. Включите его в настройках браузера и обновите страницу.";
    std::u16string noWebAssembly = u"Программе нужен WebAssembly, а этот браузер его не выполняет. Включите его в "
                                   u"настройках браузера или откройте страницу в другом браузере.";
    std::u16string notLoaded = u"Код программы не загрузился. Страницу, открытую как файл, откройте из веб-архива "
                               u"программы (там всё в одном файле) или откройте её папку через веб-сервер.";
};

struct WindowPlan {
    std::string_view name;            // "Form1"
    std::u16string title;             // the window's caption
    std::u16string program;           // the program's name
    std::u16string pageTitle;         // what names the window where the program's name is not
                                      // shown beside it (a browser's tab): "Form1 — Numerel"
    int dotsPerInch = kBaseDotsPerInch;
    int width = 0;                    // the client area, in pixels
    int height = 0;
    std::optional<Rgb> background;    // none: the theme's
    Direction direction = kWindowDirection;
    char16_t decimalSeparator = u'.'; // what results show
    std::vector<ControlPlan> controls;          // in the description's order
    std::vector<std::size_t> focusOrder;        // indices into controls, Tab's order
    std::optional<std::size_t> firstFocus;      // takes the focus as the window is shown
    std::optional<std::size_t> cancelButton;    // clicked by Esc from anywhere
    FrameTexts texts;
    // Every character any text of the window may show: its captions and title, the frame's
    // texts, every error box, every result and, for typed text, printable ASCII and the
    // whole Russian alphabet. Sorted, each once.
    std::u16string characters;

    const ControlPlan *find(std::string_view name) const;
};

// The facts of the place a window is shown in, which only a window layer can learn.
struct Place {
    int dotsPerInch = kBaseDotsPerInch;
    // Whether the place has a font's face (a layer may also ask for its charset); unset: it
    // has none of the described faces, and every one is drawn in its stand-in.
    std::function<bool(const Font &font)> installed;
    // The width in pixels that `text` takes drawn in `face` at `face.pixels`, its ink included
    // where that reaches further; unset: captions are not fitted (drawn at the described size)
    // and no gap is measured.
    std::function<double(const Face &face, std::u16string_view text)> measure;
    // The user's decimal separator as the locale gives it; results show '.' or ',' (conversion.h).
    std::u16string_view localeSeparator;
    // Whether the place has a desktop theme that a window describing no colour follows. A page
    // has none that browsers agree on (each engine has its own ButtonFace): such a window
    // then stands on the classic face (colours.h), the same in every engine.
    bool hasTheme = true;
};

// The plan of `form` at `place`. Throws DescriptionError when the form cannot be built.
WindowPlan planWindow(const Form &form, const Place &place);

// The size a Shrink caption is drawn at when a command sets it: its face's points where it fits
// its room, else the largest smaller quarter point that does.
double fittedPoints(const ControlPlan &control, std::u16string_view caption, const Place &place);

// `face` drawn at `points`, at the place's dots per inch.
Face atPoints(Face face, double points, int dotsPerInch);

// A window's caption with the program's name, for where only one title names both: the
// caption, an em dash between spaces, the program. A caption that is the program's own name
// (or none) stands alone.
std::u16string pageTitle(std::u16string_view title, std::u16string_view program);

// The one rounding rule: twips to pixels at `dotsPerInch`, halves away from zero.
int toPixels(Twips twips, int dotsPerInch);

Rgb toRgb(Colour colour);

} // namespace frame
