// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// startup_phases reference|numerel|pictavo
//
// Where a start spends its time inside the process: constructing QApplication (platform
// plugin, style, theme, accessibility bridge), building the window (for ours, the font
// database's first load and the controls' fonts), and showing it up to the first complete
// paint. Prints one JSON object.

#include "calculator/form.h"
#include "frame/qt/formwindow.h"
#include "pictures/form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>

#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char **argv)
{
    const char *which = argc > 1 ? argv[1] : "reference";
    QElapsedTimer timer;
    timer.start();
    QApplication application(argc, argv);
    const qint64 applicationDone = timer.nsecsElapsed();

    std::unique_ptr<QWidget> window;
    if (std::strcmp(which, "numerel") == 0) {
        window = std::make_unique<frame::widgets::FormWindow>(calculator::form());
    } else if (std::strcmp(which, "pictavo") == 0) {
        window = std::make_unique<frame::widgets::FormWindow>(pictures::form());
    } else {
        window = std::make_unique<QWidget>();
        window->resize(590, 414);
        (new QPushButton(QStringLiteral("Button"), window.get()))->setGeometry(16, 152, 65, 33);
    }
    const qint64 built = timer.nsecsElapsed();
    window->show();
    window->repaint();
    const qint64 painted = timer.nsecsElapsed();

    std::printf("{\"application_ms\": %.3f, \"build_ms\": %.3f, \"show_and_paint_ms\": %.3f}\n",
                applicationDone / 1e6, (built - applicationDone) / 1e6, (painted - built) / 1e6);
    return 0;
}
