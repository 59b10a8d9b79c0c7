#pragma once

#include <QObject>

class TestCodeScanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameMatchesAsRegularExpressions_data();
    void sameMatchesAsRegularExpressions();
    void otherPatternsPassOn_data();
    void otherPatternsPassOn();
};
