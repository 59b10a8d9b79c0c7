#pragma once

#include <QObject>

class TestPageDecoding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesByTheFirstRuleThatKnowsTheEncoding_data();
    void decodesByTheFirstRuleThatKnowsTheEncoding();
};
