// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/app_setup.h"

#include "app_identity.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace main_window {

bool installQtChinese(QCoreApplication &app) {
    auto *translator = new QTranslator(&app);
    if (!translator->load(u"qtbase_zh_CN"_s, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

QIcon windowIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 64})
        icon.addFile(u":/pindrel/icons/pindrel-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

void startUp(QGuiApplication &app) {
    installQtChinese(app);
    QGuiApplication::setWindowIcon(windowIcon());
    // The desktop entry's name: task bars match the window to its launcher by it.
    QGuiApplication::setDesktopFileName(app_identity::appId.toString());
}

} // namespace main_window
