// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// startup_phases reference|numerel|pictavo
//
// Where a start spends its time inside the process: constructing QApplication (platform
// plugin, style, theme, accessibility bridge; ours read fontconfig's configuration on another
// thread meanwhile and wait for it here, as frame::run does), building the window (for ours,
// the font database's first load and the controls' fonts), and from show() until the first
// frame is painted, flushed and on the X server (for the reference, that includes the font
// database and fontconfig's configuration). Prints one JSON object.

#include "calculator/form.h"
#include "frame/qt/fontconfiguration.h"
#include "frame/qt/formwindow.h"
#include "frame/qt/run.h"
#include "pictures/form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QPushButton>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Ends a loop once the window's first paint is flushed: the flush follows the paint events
// in the same expose handling, so a call queued from the first paint runs after it.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QEventLoop &loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(&m_loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop &m_loop;
    bool m_seen = false;
};

} // namespace

// Called once the first frame is on the server: instructions.py has callgrind count up to here.
extern "C" __attribute__((noinline)) void benchFirstFrameOnServer()
{
    asm volatile("");
}

int main(int argc, char **argv)
{
    const char *which = argc > 1 ? argv[1] : "reference";
    const frame::Form *form = std::strcmp(which, "numerel") == 0   ? &calculator::form()
                              : std::strcmp(which, "pictavo") == 0 ? &pictures::form()
                                                                   : nullptr;
    QElapsedTimer timer;
    timer.start();
    // Ours start as frame::run does; the reference as a bare Qt program.
    std::optional<frame::qt::FontConfiguration> fonts;
    if (form)
        fonts.emplace(*form);
    QApplication application(argc, argv);
    if (form) {
        frame::qt::prepareApplication(*form);
        fonts->wait();
    }
    const qint64 applicationDone = timer.nsecsElapsed();

    std::unique_ptr<QWidget> window;
    if (form) {
        window = std::make_unique<frame::qt::FormWindow>(*form);
    } else {
        window = std::make_unique<QWidget>();
        window->resize(590, 414);
        (new QPushButton(QStringLiteral("Button"), window.get()))->setGeometry(16, 152, 65, 33);
    }
    const qint64 built = timer.nsecsElapsed();

    QEventLoop loop;
    FirstFrame firstFrame(loop);
    window->installEventFilter(&firstFrame);
    window->show();
    loop.exec();
    // A round trip: the server has drawn everything sent before it.
    auto *x11 = application.nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->display())
        XSync(x11->display(), False);
    const qint64 painted = timer.nsecsElapsed();
    benchFirstFrameOnServer();

    std::printf("{\"application_ms\": %.3f, \"build_ms\": %.3f, \"show_and_paint_ms\": %.3f}\n",
                applicationDone / 1e6, (built - applicationDone) / 1e6, (painted - built) / 1e6);
    return 0;
}
