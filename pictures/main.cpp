// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "form.h"
#include "frame/run.h"

int main(int argc, char **argv)
{
    return frame::run(argc, argv, pictures::form());
}
