// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window that cannot be built: its one button is bound twice.
#include "frame/run.h"

namespace {

void nothing(frame::Window &) {}

constexpr frame::Control kControls[] = {
    frame::button("Command1", 0, u"Выход", {360, 360, 1935, 855}),
};
constexpr frame::Click kClicks[] = {{"Command1", nothing}, {"Command1", nothing}};
constexpr frame::Form kForm{.name = "Form1",
                            .program = u"Broken",
                            .caption = u"Form1",
                            .clientWidth = 4000,
                            .clientHeight = 3000,
                            .controls = kControls,
                            .clicks = kClicks};

} // namespace

int main(int argc, char **argv)
{
    return frame::run(argc, argv, kForm);
}
