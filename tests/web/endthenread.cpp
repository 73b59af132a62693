// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A handler that goes on after it has ended the program: it reads a text box and sets a
// label's caption, which the window still holds until the handler has returned.
#include "frame/check.h"
#include "frame/run.h"

namespace {

void endThenRead(frame::Window &form)
{
    form.end();
    form.label("Label1").setCaption(form.textBox("Text1").text());
}

constexpr frame::Font kFont{.face = u"Arial", .points = 12};

constexpr frame::Control kControls[] = {
    frame::textBox("Text1", 0, {360, 360, 1935, 495}, kFont),
    frame::button("Command1", 1, u"End", {360, 1080, 1935, 855}),
    frame::label("Label1", 2, u"", {360, 2160, 3000, 495}, kFont, {.border = true}, u"Result"),
};
constexpr frame::Click kClicks[] = {{"Command1", endThenRead}};
constexpr frame::Form kForm{.name = "Form1",
                            .program = u"EndThenRead",
                            .caption = u"Form1",
                            .clientWidth = 4000,
                            .clientHeight = 3000,
                            .controls = kControls,
                            .clicks = kClicks};
static_assert(!frame::findFault(kForm));

} // namespace

int main(int argc, char **argv)
{
    return frame::run(argc, argv, kForm);
}
