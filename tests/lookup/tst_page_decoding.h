#pragma once

#include <QObject>

class PageDecodingTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesByTheFirstRuleThatKnowsTheEncoding_data();
    void decodesByTheFirstRuleThatKnowsTheEncoding();
};
