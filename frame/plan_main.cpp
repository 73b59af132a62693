// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Prints a program's window plan as JSON (frame/planjson.h), for the build of its page and for
// the tests that hold every window layer to it:
//
//   numerel_plan [--dpi N] [--separator C]
//
// as planned where none of the described faces is installed and nothing is measured: each
// face is its stand-in, no caption is fitted and no gap measured. FRAME_FORM names the
// program's description.
#include "form.h"
#include "frame/planjson.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
    frame::Place place;
    std::u16string separator;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--dpi") == 0) {
            place.dotsPerInch = std::stoi(argv[i + 1]);
        } else if (std::strcmp(argv[i], "--separator") == 0 && std::strlen(argv[i + 1]) == 1) {
            separator.assign(1, static_cast<char16_t>(argv[i + 1][0]));
        } else {
            std::fprintf(stderr, "usage: %s [--dpi N] [--separator C]\n", argv[0]);
            return 64;
        }
    }
    place.localeSeparator = separator;
    std::puts(frame::planJson(frame::planWindow(FRAME_FORM(), place)).c_str());
    return 0;
}
