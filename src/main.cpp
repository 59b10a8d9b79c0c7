// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/service_settings.h"
#include "main_window/app_setup.h"
#include "main_window/application.h"

#include <QApplication>

// Order matters: widgets need the QApplication first, startUp() comes before the window is made,
// and `program` is destroyed before `app`.
int main(int argc, char **argv) {
    QApplication app(argc, argv);
    main_window::startUp(app);
    main_window::Application program(lookup::configuredServiceSettings());
    program.form().show();
    return QApplication::exec();
}
