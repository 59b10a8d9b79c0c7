// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Texts across the window seam: CR LF between lines, every other character
/// as it is.
class TestForm1View : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void boxTextsRoundTrip_data();
    void boxTextsRoundTrip();
    void typedLinesReadAsCrLf();
    void undoBringsBackEveryCharacter_data();
    void undoBringsBackEveryCharacter();
    void undoKeepsNoHugeText();
    void undoRestoresTheControlsOfTheLastReplacement();
    void appendAddsToTheFailureBox_data();
    void appendAddsToTheFailureBox();
    void countCaptionAndAddStatePassThrough();
};
