// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick: the least a Qt Widgets program can show, one 590 x 414 window with one
// button.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(590, 414);
    QPushButton button(QStringLiteral("Button"), &window);
    button.setGeometry(16, 152, 65, 33);
    window.show();
    return application.exec();
}
