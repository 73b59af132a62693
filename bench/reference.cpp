// SPDX-FileCopyrightText: 2026 The Numerel and Pictavo developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick: the least a Qt Widgets program can show, one 590 x 414 window with one
// button. For memory it can also be the least a program needs to show some faces or hold
// some scaled pictures:
//
//     bench_reference [--text FAMILY PIXELS WEIGHT ITALIC TEXT]... [--picture FILE WIDTH HEIGHT]...
//
// Each --text is a label showing TEXT in that face; each --picture is read, scaled as it is
// read, and kept, not shown, as a picture hidden at start is.

#include <QApplication>
#include <QFont>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(590, 414);
    QPushButton button(QStringLiteral("Button"), &window);
    button.setGeometry(16, 152, 65, 33);

    std::vector<QPixmap> kept;
    int top = 8;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--text") == 0 && i + 5 < argc) {
            QFont face(QString::fromUtf8(argv[i + 1]));
            face.setPixelSize(std::atoi(argv[i + 2]));
            face.setWeight(QFont::Weight(std::atoi(argv[i + 3])));
            face.setItalic(std::strcmp(argv[i + 4], "1") == 0);
            auto *label = new QLabel(QString::fromUtf8(argv[i + 5]), &window);
            label->setFont(face);
            label->move(100, top);
            top += label->sizeHint().height();
            i += 5;
        } else if (std::strcmp(argv[i], "--picture") == 0 && i + 3 < argc) {
            QImageReader reader(QString::fromUtf8(argv[i + 1]));
            reader.setScaledSize(QSize(std::atoi(argv[i + 2]), std::atoi(argv[i + 3])));
            const QImage image = reader.read();
            if (image.isNull()) {
                std::fprintf(stderr, "bench_reference: %s: %s\n", argv[i + 1], qPrintable(reader.errorString()));
                return 1;
            }
            kept.push_back(QPixmap::fromImage(image));
            i += 3;
        } else {
            std::fprintf(stderr, "bench_reference: unknown or incomplete argument %s\n", argv[i]);
            return 2;
        }
    }
    window.show();
    return application.exec();
}
