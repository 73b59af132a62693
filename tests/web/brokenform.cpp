// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window that cannot be built: its one button is bound twice.
#include "frame/run.h"
#include "tests/support/brokenforms.h"

int main(int argc, char **argv)
{
    frame::Form form = brokenforms::named("two clicks on one button").form;
    form.program = u"Broken";
    return frame::run(argc, argv, form);
}
