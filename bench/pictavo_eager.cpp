// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Pictavo as it would start if it decoded both pictures before showing its window: what
// decoding off the start-up path saves.

#include "frame/qt/controls.h"
#include "frame/qt/formwindow.h"
#include "pictures/form.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    frame::qt::FormWindow window(pictures::form());
    for (frame::qt::Image *image : window.findChildren<frame::qt::Image *>())
        image->picture();
    QObject::connect(&window, &frame::qt::FormWindow::endRequested, &application,
                     &QCoreApplication::quit);
    window.show();
    return application.exec();
}
