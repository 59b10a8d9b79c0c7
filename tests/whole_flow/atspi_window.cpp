// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The real window for the check over the accessibility bus (atspi_check.py):
// three codes whose pages are slow, missing (404) and banned, real message
// boxes, and a fake agent on a private bus. Ends when its standard input does.

#include "main_window/app_setup.h"
#include "real_window.h"

#include <QApplication>
#include <QSocketNotifier>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    main_window::startUp(app);
    Rig rig;
    QString error;
    if (!rig.start(testsupport::FakeAgentOptions{}, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const QByteArray page = pages::named(u"第01集.mkv"_s);
    // Slow enough that the progress dialog is up when the 404's box opens.
    rig.server.serve("/file/abc1234", FixtureReply::split(page, page.size() / 2, 1500));
    rig.server.serve("/file/cde9012", FixtureReply::page(pages::banned()));
    rig.window->setCodes({u"abc1234"_s, u"bcd5678"_s, u"cde9012"_s});
    rig.window->messages.showBoxes = true;

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            QCoreApplication::quit();
    });
    std::puts("ready");
    std::fflush(stdout);
    return QApplication::exec();
}
