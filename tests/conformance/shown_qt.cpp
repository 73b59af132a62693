// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// shown_qt numerel|pictavo OUT.json [--type NAME=TEXT]... [--press NAME]...
//
// What the Qt layer really shows of a program's window, in the conformance test's common
// form (conformance.py): the window built as the program builds it, on the X server of
// DISPLAY, driven with real X input (xdotool) and read from its widgets in the device pixels
// of QT_SCALE_FACTOR. The commands are run in order, each after typing its texts; Esc is
// pressed last, as it may end the program.

#include "calculator/form.h"
#include "frame/qt/controls.h"
#include "frame/qt/formwindow.h"
#include "pictures/form.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFile>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kDeadline = 20000;
constexpr int kLongText = 40000;

void xdotool(const QStringList &arguments)
{
    if (QProcess::execute(QStringLiteral("xdotool"), arguments) != 0)
        std::fprintf(stderr, "xdotool %s failed\n", qPrintable(arguments.join(u' ')));
}

template<class F>
bool waitFor(F condition)
{
    return QTest::qWaitFor(condition, kDeadline);
}

QString focusName()
{
    const QWidget *focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QString();
}

// A key that moves the focus, pressed for real; the focus is read once it has moved, or,
// where it stays, once the deadline has passed (the comparator then reports it).
QString pressMovingFocus(const QString &key)
{
    const QString before = focusName();
    xdotool({QStringLiteral("key"), key});
    waitFor([&] { return focusName() != before; });
    return focusName();
}

QJsonArray walk(const QString &key, const QString &start)
{
    QJsonArray names;
    // Once round, and never forever where the focus cycles without coming back.
    for (int i = 0; i < 64; ++i) {
        const QString name = pressMovingFocus(key);
        names.append(name);
        if (name == start || name.isEmpty())
            break;
    }
    return names;
}

QJsonObject rectOf(const QWidget *widget, double scale)
{
    // Device pixels: logical pixels times the scale, edges where they fall.
    const QRect r = widget->geometry();
    const auto device = [scale](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {{QStringLiteral("left"), device(r.left())},
            {QStringLiteral("top"), device(r.top())},
            {QStringLiteral("width"), device(r.x() + r.width()) - device(r.x())},
            {QStringLiteral("height"), device(r.y() + r.height()) - device(r.y())}};
}

QJsonObject pointOf(QPoint point, double scale)
{
    return {{QStringLiteral("x"), static_cast<int>(std::lround(point.x() * scale))},
            {QStringLiteral("y"), static_cast<int>(std::lround(point.y() * scale))}};
}

QJsonObject faceOf(const QWidget *widget, double scale)
{
    const QFontInfo info(widget->font());
    return {{QStringLiteral("family"), info.family()},
            {QStringLiteral("pixels"), info.pixelSize() * scale},
            {QStringLiteral("points"), info.pointSizeF()},
            {QStringLiteral("weight"), info.weight()},
            {QStringLiteral("italic"), info.italic()}};
}

QPoint centreOnScreen(const QWidget *widget)
{
    // xdotool takes the screen's device pixels.
    const QPoint centre = widget->mapToGlobal(widget->rect().center());
    const double scale = widget->devicePixelRatioF();
    return {static_cast<int>(centre.x() * scale), static_cast<int>(centre.y() * scale)};
}

void clickOn(const QWidget *widget)
{
    const QPoint at = centreOnScreen(widget);
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
             QString::number(at.y())});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

// Pastes a 40,000-character text into the box with real keys; the count it took, or null.
QJsonValue textLimitOf(QLineEdit *box)
{
    clickOn(box);
    waitFor([&] { return box->hasFocus(); });
    QGuiApplication::clipboard()->setText(QString(kLongText, u'7'));
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+v")});
    waitFor([&] { return box->text().size() >= kLongText || box->text().startsWith(u'7'); });
    // What a cut paste leaves is there at once with the rest; wait no longer for more.
    const qsizetype taken = box->text().size();
    box->clear();
    return taken == kLongText ? QJsonValue() : QJsonValue(qint64(taken));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3 || (std::strcmp(argv[1], "numerel") != 0 && std::strcmp(argv[1], "pictavo") != 0)) {
        std::fprintf(stderr, "usage: %s numerel|pictavo OUT.json [--type NAME=TEXT]... [--press NAME]...\n",
                     argv[0]);
        return 64;
    }
    QApplication app(argc, argv);
    const bool pictavo = std::strcmp(argv[1], "pictavo") == 0;
    const frame::Form &form = pictavo ? pictures::form() : calculator::form();
    frame::qt::FormWindow window(form);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 2;
    // Nothing has the X input focus without a window manager until it is given.
    xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), QString::number(window.winId())});
    if (!QTest::qWaitForWindowActive(&window))
        return 2;
    const double scale = window.devicePixelRatioF();

    QJsonObject shown{{QStringLiteral("backend"), QStringLiteral("qt")},
                      {QStringLiteral("program"), QString::fromLatin1(argv[1])},
                      {QStringLiteral("scale"), scale}};
    const QSize client = window.size() * scale;
    shown[QStringLiteral("client")] = QJsonObject{{QStringLiteral("width"), client.width()},
                                                  {QStringLiteral("height"), client.height()}};
    const QString first = focusName();
    shown[QStringLiteral("firstFocus")] = first.isEmpty() ? QJsonValue() : QJsonValue(first);
    shown[QStringLiteral("tabWalk")] = walk(QStringLiteral("Tab"), first);
    shown[QStringLiteral("shiftTabWalk")] = walk(QStringLiteral("shift+Tab"), first);

    QJsonArray controls;
    for (const frame::Control &control : form.controls) {
        auto *widget = window.findChild<QWidget *>(QString::fromUtf8(control.name.data(),
                                                                     qsizetype(control.name.size())));
        if (!widget)
            continue;
        QJsonObject entry{{QStringLiteral("name"), widget->objectName()},
                          {QStringLiteral("rect"), rectOf(widget, scale)},
                          {QStringLiteral("face"), faceOf(widget, scale)}};
        if (auto *line = qobject_cast<frame::qt::Line *>(widget)) {
            entry[QStringLiteral("from")] = pointOf(line->from(), scale);
            entry[QStringLiteral("to")] = pointOf(line->to(), scale);
        }
        if (auto *box = qobject_cast<QLineEdit *>(widget))
            entry[QStringLiteral("textLimit")] = textLimitOf(box);
        controls.append(entry);
    }
    shown[QStringLiteral("controls")] = controls;

    // Which button a key or a click really clicked.
    QString clicked;
    for (QPushButton *button : window.findChildren<QPushButton *>())
        QObject::connect(button, &QPushButton::clicked, [&clicked, button] { clicked = button->objectName(); });
    QWidget *announcer = window.findChild<QWidget *>(QStringLiteral("frameAnnouncer"));
    const auto announced = [announcer] {
        QAccessibleInterface *object = announcer ? QAccessible::queryAccessibleInterface(announcer) : nullptr;
        return object ? object->text(QAccessible::Name) : QString();
    };

    QJsonArray announcements;
    for (int i = 3; i + 1 < argc; i += 2) {
        const QString value = QString::fromUtf8(argv[i + 1]);
        if (std::strcmp(argv[i], "--type") == 0) {
            const QString name = value.section(u'=', 0, 0);
            auto *box = window.findChild<QLineEdit *>(name);
            if (!box)
                return 3;
            clickOn(box);
            waitFor([&] { return box->hasFocus(); });
            xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
            xdotool({QStringLiteral("type"), QStringLiteral("--"), value.section(u'=', 1)});
            waitFor([&] { return box->text() == value.section(u'=', 1); });
        } else if (std::strcmp(argv[i], "--press") == 0) {
            auto *button = window.findChild<QPushButton *>(value);
            if (!button)
                return 3;
            clicked.clear();
            clickOn(button);
            waitFor([&] { return clicked == value; });
            announcements.append(QJsonObject{{QStringLiteral("after"), value},
                                             {QStringLiteral("text"), announced()}});
        }
    }
    shown[QStringLiteral("announcements")] = announcements;

    // Esc from the first control, then a Tab: once the Tab has moved the focus, the Esc
    // before it has been handled too.
    bool ended = false;
    QObject::connect(&window, &frame::qt::FormWindow::endRequested, [&ended] { ended = true; });
    if (QWidget *start = window.findChild<QWidget *>(first))
        start->setFocus(Qt::OtherFocusReason);
    clicked.clear();
    xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
    pressMovingFocus(QStringLiteral("Tab"));
    shown[QStringLiteral("cancel")] = clicked.isEmpty() ? QJsonValue() : QJsonValue(clicked);
    shown[QStringLiteral("esc")] = ended ? QStringLiteral("ended") : QStringLiteral("nothing");

    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly))
        return 4;
    out.write(QJsonDocument(shown).toJson());
    return 0;
}
