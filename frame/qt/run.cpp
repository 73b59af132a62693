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
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace frame {

namespace {

// Qt ends a program whose platform plugin finds no display with a fatal message that advises
// reinstalling it. While QApplication connects, the platform's warnings are held back: a fatal
// message then becomes the frame's one line and status, saying why with the first of them; a
// connection that succeeds lets them through as they came.
class DesktopConnection {
public:
    explicit DesktopConnection(const char *program) : m_program(program)
    {
        s_current = this;
        m_previous = qInstallMessageHandler(handle);
    }
    ~DesktopConnection()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
        for (const Held &held : m_held)
            m_previous(held.type, QMessageLogContext(nullptr, 0, nullptr, held.category.c_str()), held.message);
    }
    DesktopConnection(const DesktopConnection &) = delete;
    DesktopConnection &operator=(const DesktopConnection &) = delete;

private:
    struct Held {
        QtMsgType type;
        std::string category;
        QString message;
    };

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        DesktopConnection &self = *s_current;
        if (type == QtFatalMsg) {
            const std::string why = self.m_held.empty() ? std::string() : self.m_held.front().message.toStdString();
            std::fprintf(stderr, "%s\n", noDesktopMessage(self.m_program, why).c_str());
            std::_Exit(kExitNoDesktop);
        }
        const std::string_view category = context.category ? context.category : "";
        if (category.starts_with("qt.qpa"))
            self.m_held.push_back({type, std::string(category), message});
        else
            self.m_previous(type, context, message);
    }

    static inline DesktopConnection *s_current = nullptr;
    const char *m_program;
    QtMessageHandler m_previous = nullptr;
    std::vector<Held> m_held;
};

} // namespace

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
    std::optional<DesktopConnection> connecting(argv[0]);
    QApplication application(argc, argv);
    connecting.reset();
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
