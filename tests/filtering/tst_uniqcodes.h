#pragma once

#include <QObject>

class TestUniqcodes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void removesRepeats_data();
    void removesRepeats();
    void joinsIsrefashLines_data();
    void joinsIsrefashLines();
    void longListsKeepFirstOccurrences_data();
    void longListsKeepFirstOccurrences();
    void setGrowsPastItsFirstSize_data();
    void setGrowsPastItsFirstSize();
};
