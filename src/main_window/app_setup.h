// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QIcon>

class QCoreApplication;
class QGuiApplication;

namespace main_window {

/// Loads Qt's own Simplified Chinese texts (standard buttons read "确定")
/// into `app`; the user interface is Chinese whatever the system locale.
/// Returns false when the translation is not installed.
bool installQtChinese(QCoreApplication &app);

/// The window icon, with its 16, 32, 48 and 64 pixel images.
QIcon windowIcon();

/// What the program sets once per process, before its window opens: Qt's
/// Chinese texts, the window icon and the desktop entry's name. Everything
/// that shows the real window calls it, so that it looks as the program does.
void startUp(QGuiApplication &app);

} // namespace main_window
