#pragma once

#include <QObject>

/// Start-up: Qt's Chinese texts and the window icon.
class TestAppSetup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void windowIconHasEverySize();
    void chineseTranslationNamesTheOkButton();
};
