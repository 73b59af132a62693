// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// mirrored numerel|pictavo
//
// Numerel's or Pictavo's window in a process that lays its windows out right to left by
// default, as Windows does for a program localised into Hebrew or Arabic: for the driver,
// which checks that the window is drawn as in any other process.

#include "calculator/form.h"
#include "frame/run.h"
#include "pictures/form.h"

#include <windows.h>

#include <cstring>

int main(int argc, char **argv)
{
    SetProcessDefaultLayout(LAYOUT_RTL);
    const bool pictavo = argc > 1 && std::strcmp(argv[1], "pictavo") == 0;
    return frame::run(argc, argv, pictavo ? pictures::form() : calculator::form());
}
