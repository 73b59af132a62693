// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "run.h"

#include "fontconfiguration.h"
#include "formwindow.h"
#include "frame/check.h"
#include "units.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

namespace frame {

void qt::prepareApplication(const Form &form)
{
    QCoreApplication::setApplicationName(toQString(form.program));
    QCoreApplication::setApplicationVersion(QStringLiteral(FRAME_APPLICATION_VERSION));
    // The Wayland app id: shells match it to the desktop entry of that name.
    QGuiApplication::setDesktopFileName(QStringLiteral(FRAME_DESKTOP_ID_PREFIX) + toQString(form.program));
    // Qt's own texts (a text box's menu, the buttons of a message box) in the user's
    // language, as the rest of the window is; English where no translation is installed.
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale::system(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

int run(int argc, char **argv, const Form &form)
{
    qt::FontConfiguration fonts(form); // on another core while QApplication connects
    QApplication application(argc, argv);
    qt::prepareApplication(form);
    fonts.wait();

    std::unique_ptr<qt::FormWindow> window;
    try {
        window = std::make_unique<qt::FormWindow>(form);
    } catch (const DescriptionError &error) {
        std::fprintf(stderr, "%s\n", cannotBuildMessage(argv[0], error).c_str());
        return kExitCannotBuild;
    }
    QObject::connect(window.get(), &qt::FormWindow::endRequested, &application, &QCoreApplication::quit);
    window->show();
    return application.exec();
}

} // namespace frame
