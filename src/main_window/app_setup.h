#pragma once

#include <QIcon>

class QCoreApplication;

namespace main_window {

/// Loads Qt's own Simplified Chinese texts (standard buttons read "确定")
/// into `app`; the user interface is Chinese whatever the system locale.
/// Returns false when the translation is not installed.
bool installQtChinese(QCoreApplication &app);

/// The window icon, with its 16, 32, 48 and 64 pixel images.
QIcon windowIcon();

} // namespace main_window
