// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "run.h"

#include "formwindow.h"
#include "frame/conversion.h"
#include "units.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

namespace frame {

void widgets::prepareApplication(const Form &form)
{
    QCoreApplication::setApplicationName(toQString(form.program));
    QCoreApplication::setApplicationVersion(QStringLiteral(FRAME_APPLICATION_VERSION));
    // Results show the user's decimal separator where it can be typed back.
    setDecimalSeparator(resultSeparator(toU16(QLocale::system().decimalPoint())));
}

int run(int argc, char **argv, const Form &form)
{
    QApplication application(argc, argv);
    widgets::prepareApplication(form);

    std::unique_ptr<widgets::FormWindow> window;
    try {
        window = std::make_unique<widgets::FormWindow>(form);
    } catch (const widgets::BuildError &error) {
        std::fprintf(stderr, "%s: the window cannot be built: %s\n", argv[0], error.what());
        return 70;
    }
    QObject::connect(window.get(), &widgets::FormWindow::endRequested, &application, &QCoreApplication::quit);
    window->show();
    return application.exec();
}

} // namespace frame
