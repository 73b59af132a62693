// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// startup_phases reference|numerel|pictavo
//
// Where a start spends its time inside the process: constructing QApplication (platform
// plugin, style, theme, accessibility bridge), building the window (for ours, the font
// database's first load and the controls' fonts), and from show() until the first frame is
// painted, flushed and on the X server (for the reference, that includes the font
// database). Prints one JSON object.

#include "calculator/form.h"
#include "frame/qt/formwindow.h"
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

int main(int argc, char **argv)
{
    const char *which = argc > 1 ? argv[1] : "reference";
    QElapsedTimer timer;
    timer.start();
    QApplication application(argc, argv);
    const qint64 applicationDone = timer.nsecsElapsed();

    std::unique_ptr<QWidget> window;
    if (std::strcmp(which, "numerel") == 0) {
        window = std::make_unique<frame::qt::FormWindow>(calculator::form());
    } else if (std::strcmp(which, "pictavo") == 0) {
        window = std::make_unique<frame::qt::FormWindow>(pictures::form());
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

    std::printf("{\"application_ms\": %.3f, \"build_ms\": %.3f, \"show_and_paint_ms\": %.3f}\n",
                applicationDone / 1e6, (built - applicationDone) / 1e6, (painted - built) / 1e6);
    return 0;
}
