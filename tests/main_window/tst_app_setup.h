// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Start-up: Qt's Chinese texts, the window icon and the desktop entry's name.
class TestAppSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowIconHasEverySize();
    // Before the translation is installed by the next case.
    void startUpGivesTheProgramItsLook();
    void chineseTranslationNamesTheOkButton();
};
