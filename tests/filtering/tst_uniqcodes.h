// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// QTest runs the private slots in the order declared here, and before a test it calls the slot
// named like it plus _data for rows.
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
