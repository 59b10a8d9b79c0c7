// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Declares the tests of code extraction from whole texts and from texts in pieces. Qt Test runs a
// slot ending in _data before the slot it is named after and then repeats that slot for each row.
class TestExtraction : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aeCodes_data();
    void aeCodes();
    void tfCodes_data();
    void tfCodes();
    void leavesTextUnchanged();
    void engineFailuresPass_data();
    void engineFailuresPass();
    void sameCapturesAsPlainPatterns_data();
    void sameCapturesAsPlainPatterns();
    void findsEveryPlacedCode_data();
    void findsEveryPlacedCode();
    void longSingleLine_data();
    void longSingleLine();
    void piecesGiveWholeTextResults_data();
    void piecesGiveWholeTextResults();
    void piecesPassEngineFailures_data();
    void piecesPassEngineFailures();
};
