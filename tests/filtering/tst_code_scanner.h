// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Declares data-driven tests: one holds the code scanner to a reference expression's matches, the
// other checks the patterns' shape.
class TestCodeScanner : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameMatchesAsRegularExpressions_data();
    void sameMatchesAsRegularExpressions();
    void patternsKeepTheStretchRule_data();
    void patternsKeepTheStretchRule();
};
