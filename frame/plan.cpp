// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "plan.h"

#include "captionfit.h"
#include "check.h"
#include "conversion.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace frame {

namespace {

// Turns a Form and the facts of a Place into a WindowPlan, in passes that build on each other.
// planWindow checks the form, then makes one ControlPlan per control, settling its box, face and
// caption room before the caption is fitted. Buddies and the focus order wait until the list is
// complete, since both refer to its entries. The character set comes last, from texts the earlier
// passes have settled.
PixelRect pixelRect(const Rect &r, int dpi)
{
    const int left = toPixels(r.left, dpi);
    const int top = toPixels(r.top, dpi);
    // The far edges are rounded and the near ones taken off, rather than rounding the size alone:
    // at 96 dots per inch, left 100 and width 100 give edges 7 and 13, so 6 pixels, where 100
    // twips alone would round to 7.
    return {left, top, toPixels(r.left + r.width, dpi) - left, toPixels(r.top + r.height, dpi) - top};
}

std::optional<Rgb> rgbOf(std::optional<Colour> colour)
{
    if (!colour)
        return std::nullopt;
    return toRgb(*colour);
}

Face faceOf(const Control &control, const Place &place)
{
    const Font described = control.font.value_or(kDefaultFont);
    // An unset std::function throws when called, so it is tested before shownFont may ask it.
    const Font shown = place.installed ? shownFont(described, place.installed) : substituted(described);
    Face face{.family = std::u16string(shown.face),
              .weight = shown.weight,
              .italic = shown.italic,
              .charset = shown.charset};
    // The size goes in last because pixels follow from points: the default 8.25 points at 96 dots
    // per inch are 11 pixels.
    return atPoints(face, shown.points, place.dotsPerInch);
}

Fit fitOf(const Control &control)
{
    switch (control.kind) {
    case ControlKind::Button:
        return Fit::Wrap;
    case ControlKind::Label:
        // An autoSize label has no fixed width to keep to, so its caption is never shrunk.
        return control.label.autoSize ? Fit::Grow : Fit::Shrink;
    default:
        return Fit::None;
    }
}

// Printable ASCII, for whatever is typed on a Latin layout, and the whole Russian alphabet.
void addTypedCharacters(std::set<char16_t> &characters)
{
    for (char16_t c = 0x20; c < 0x7F; ++c)
        characters.insert(c);
    for (char16_t c = u'А'; c <= u'я'; ++c)
        characters.insert(c);
    // Ё and ё lie outside the contiguous code range from А to я, so the loop above misses them.
    characters.insert(u'Ё');
    characters.insert(u'ё');
}

} // namespace

std::u16string pageTitle(std::u16string_view title, std::u16string_view program)
{
    // The title stands alone when it equals the program or there is no program; an empty title
    // gives way to the program, and two empty strings give an empty result.
    if (title.empty() || program.empty() || title == program)
        return std::u16string(title.empty() ? program : title);
    std::u16string joined(title);
    joined += u" \u2014 ";
    joined += program;
    return joined;
}

int toPixels(Twips twips, int dotsPerInch)
{
    // Halves away from zero, in integers: twips are exact, and so is the rounding.
    const long long scaled = 2LL * twips * dotsPerInch;
    // Both sides are doubled so that adding kTwipsPerInch adds half a pixel before the division
    // truncates. At 144 dots per inch 25 twips are 2.5 pixels: (7200 + 1440) / 2880 = 3. A
    // negative value is negated first, so -25 gives -3.
    const long long unit = 2LL * kTwipsPerInch;
    return static_cast<int>(scaled >= 0 ? (scaled + kTwipsPerInch) / unit : -((-scaled + kTwipsPerInch) / unit));
}

Rgb toRgb(Colour colour)
{
    // Red is the lowest byte, so 0x00FF8000 becomes red 0, green 128, blue 255; the top byte is
    // ignored.
    return {static_cast<std::uint8_t>(colour & 0xFF), static_cast<std::uint8_t>((colour >> 8) & 0xFF),
            static_cast<std::uint8_t>((colour >> 16) & 0xFF)};
}

Face atPoints(Face face, double points, int dotsPerInch)
{
    face.points = points;
    face.pixels = points * dotsPerInch / kPointsPerInch;
    return face;
}

double fittedPoints(const ControlPlan &control, std::u16string_view caption, const Place &place)
{
    // An empty caption fits any room: nothing to lay out.
    if (control.fit != Fit::Shrink || !place.measure || caption.empty())
        return control.face.points;
    // Each size tried needs its own pixels, which atPoints sets on a copy; control.face keeps the
    // described size.
    return captionPointSize(control.face.points, control.captionRoom, [&](double points) {
        return place.measure(atPoints(control.face, points, place.dotsPerInch), caption);
    });
}

// The result points into controls, so it is valid only until that vector is changed or destroyed.
const ControlPlan *WindowPlan::find(std::string_view name) const
{
    for (const ControlPlan &control : controls)
        if (control.name == name)
            return &control;
    return nullptr;
}

WindowPlan planWindow(const Form &form, const Place &place)
{
    // This comes before any planning, so a form that is refused leaves no partial plan.
    requireBuildable(form);
    const int dpi = place.dotsPerInch;
    WindowPlan plan;
    plan.name = form.name;
    plan.title = std::u16string(form.caption);
    plan.program = std::u16string(form.program);
    plan.pageTitle = pageTitle(plan.title, plan.program);
    plan.dotsPerInch = dpi;
    plan.width = toPixels(form.clientWidth, dpi);
    plan.height = toPixels(form.clientHeight, dpi);
    plan.background = rgbOf(windowBackground(form));
    // No background means the theme's, which a place without a theme cannot supply.
    if (!plan.background && !place.hasTheme)
        plan.background = toRgb(kClassicButtonFace);
    plan.decimalSeparator = resultSeparator(place.localeSeparator);
    plan.texts.errorTitle = plan.program;

    // Half an 'x' depends on the face alone: each face is measured once, however many
    // framed labels it draws.
    std::vector<std::pair<Face, int>> gaps;
    // Calls place.measure without testing it, so the caller must. The whole Face is compared, size
    // included.
    const auto gapOf = [&](const Face &face) {
        for (const auto &[measured, gap] : gaps)
            if (measured == face)
                return gap;
        // The width is rounded first and then halved downwards: 11.4 pixels become 11, then 5.
        const int gap = static_cast<int>(std::lround(place.measure(face, u"x"))) / 2;
        gaps.emplace_back(face, gap);
        return gap;
    };

    for (const Control &control : form.controls) {
        const ControlColours colours = controlColours(form, control);
        ControlPlan c;
        // The plan keeps this pointer and several string views into the description, so the form's
        // controls and their texts must outlive it.
        c.control = &control;
        c.name = control.name;
        c.kind = control.kind;
        if (control.kind == ControlKind::Line) {
            c.from = {toPixels(control.from.x, dpi), toPixels(control.from.y, dpi)};
            c.to = {toPixels(control.to.x, dpi), toPixels(control.to.y, dpi)};
            // Both end pixels belong to the line: from x 10 to x 20 the box is 11 wide, and a
            // level line is still 1 high.
            c.rect = {std::min(c.from.x, c.to.x), std::min(c.from.y, c.to.y), std::abs(c.to.x - c.from.x) + 1,
                      std::abs(c.to.y - c.from.y) + 1};
        } else {
            c.rect = pixelRect(control.position, dpi);
        }
        c.face = faceOf(control, place);
        c.text = rgbOf(colours.text);
        c.background = rgbOf(colours.background);
        c.fills = control.kind == ControlKind::TextBox ||
                  (control.kind == ControlKind::Label && control.label.background.has_value());
        c.border = control.kind == ControlKind::Label && control.label.border ? 1 : 0;
        c.borderColour = rgbOf(colours.border);
        c.shownAtStart = control.kind != ControlKind::Image;
        c.cancel = control.cancel;
        c.fit = fitOf(control);
        // A framed caption keeps half an 'x' of its described face off the frame.
        if (c.border > 0 && place.measure)
            c.captionGap = gapOf(c.face);
        // Border and gap are taken off at both sides, so they must be set by now; fittedPoints
        // below reads this room.
        c.captionRoom = c.rect.width - 2 * c.border - 2 * c.captionGap;
        c.caption = std::u16string(control.caption);
        c.labelledBy = control.buddy;
        c.accessibleDescription = control.accessibleDescription;
        c.accessibleName = std::u16string(control.accessibleName);
        c.live = !control.accessibleDescription.empty() ||
                 (control.kind == ControlKind::Image && !control.accessibleName.empty());
        c.picture = control.picture;
        // The loop runs to the end, so if several rows name one control, the last handler is kept.
        for (const Click &click : form.clicks)
            if (click.control == control.name)
                c.click = click.handler;
        c.captionPoints = fittedPoints(c, c.caption, place);
        plan.controls.push_back(std::move(c));
    }
    // A text box is named by its buddy's caption, as a screen reader says it.
    for (ControlPlan &c : plan.controls)
        if (const ControlPlan *buddy = c.labelledBy.empty() ? nullptr : plan.find(c.labelledBy))
            c.accessibleName = buddy->caption;

    // Buttons and text boxes take the focus, by tab index; labels keep theirs but never do.
    for (std::size_t i = 0; i < plan.controls.size(); ++i) {
        const ControlKind kind = plan.controls[i].kind;
        if (kind == ControlKind::Button || kind == ControlKind::TextBox)
            plan.focusOrder.push_back(i);
        // The first control marked cancel is kept and later ones are passed over.
        if (plan.controls[i].cancel && !plan.cancelButton)
            plan.cancelButton = i;
    }
    // A missing tab index counts as 0, and the stable sort keeps controls with equal indices in
    // description order.
    std::stable_sort(plan.focusOrder.begin(), plan.focusOrder.end(), [&](std::size_t a, std::size_t b) {
        return plan.controls[a].control->tabIndex.value_or(0) < plan.controls[b].control->tabIndex.value_or(0);
    });
    // This is the rank, not the tab index: indices 2, 5 and 9 become positions 0, 1 and 2.
    for (std::size_t i = 0; i < plan.focusOrder.size(); ++i)
        plan.controls[plan.focusOrder[i]].focusPosition = static_cast<int>(i);
    // front() needs an entry; a window with nothing to focus leaves firstFocus unset.
    if (!plan.focusOrder.empty())
        plan.firstFocus = plan.focusOrder.front();

    // The set drops duplicates and keeps code unit order, which gives plan.characters its sorted
    // form.
    std::set<char16_t> characters;
    addTypedCharacters(characters);
    const auto add = [&](std::u16string_view text) { characters.insert(text.begin(), text.end()); };
    add(plan.title);
    add(plan.program);
    add(plan.texts.errorTitle);
    add(plan.texts.errorButton);
    add(plan.texts.errorClose);
    add(plan.texts.ended);
    add(plan.texts.noScript);
    add(plan.texts.noWebAssembly);
    add(plan.texts.notLoaded);
    // An error may come up at any time, so the report of each kind is worded here in advance for
    // its characters.
    for (const ErrorKind &kind : kErrorKinds)
        add(errorReport(RuntimeError(kind.kind)));
    for (const ControlPlan &c : plan.controls) {
        add(c.caption);
        add(c.accessibleName);
        add(c.accessibleDescription);
    }
    // Every character a result may show: digits, both separators, the exponent and signs.
    add(u"0123456789.,E+-");
    // A line break in a text needs no glyph.
    characters.erase(u'\n');
    plan.characters.assign(characters.begin(), characters.end());
    return plan;
}

} // namespace frame
