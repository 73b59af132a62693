// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands.h"

namespace pictures {

using frame::YesNo;

// Click handlers for a window with two pictures. Each looks its controls up by name on the window
// it is given and sets visibility outright, so clicking twice changes nothing more. They keep no
// state, and the last one asks the window to end.
void showPicture1(frame::Window &form)
{
    form.image("Image1").setVisible(YesNo::Yes);
}

void hidePicture1(frame::Window &form)
{
    form.image("Image1").setVisible(YesNo::No);
}

void showPicture2(frame::Window &form)
{
    form.image("Image2").setVisible(YesNo::Yes);
}

void hidePicture2(frame::Window &form)
{
    form.image("Image2").setVisible(YesNo::No);
}

void showBoth(frame::Window &form)
{
    form.image("Image1").setVisible(YesNo::Yes);
    form.image("Image2").setVisible(YesNo::Yes);
}

void hideBoth(frame::Window &form)
{
    form.image("Image1").setVisible(YesNo::No);
    form.image("Image2").setVisible(YesNo::No);
}

void exitProgram(frame::Window &form)
{
    form.end();
}

} // namespace pictures
