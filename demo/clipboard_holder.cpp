// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Puts a text file's contents on the clipboard and keeps them there, as the
// owner of the selection, until another program takes the clipboard or the
// demo ends. Prints "ready" once the text is on the clipboard.

#include "parent_watch.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: pindrel_demo_clipboard FILE\n", stderr);
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "clipboard: cannot read %s\n", argv[1]);
        return 2;
    }
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->setText(QString::fromUtf8(file.readAll()));
    QObject::connect(clipboard, &QClipboard::dataChanged, &app, [clipboard] {
        if (!clipboard->ownsClipboard())
            QCoreApplication::quit();
    });
    demo::quitWithParent(app);

    std::puts("ready");
    std::fflush(stdout);
    return QGuiApplication::exec();
}
