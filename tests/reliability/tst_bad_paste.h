// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Filter on pastes full of characters that clipboards and editors deliver:
/// lone surrogates, NULs, line and paragraph separators, no-break spaces,
/// bidi controls, full-width forms.
class TestBadPaste : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterFindsCodesBesideOddCharacters_data();
    void filterFindsCodesBesideOddCharacters();
    void patternEnginesAgreeWithTheScanner_data();
    void patternEnginesAgreeWithTheScanner();
};
