// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// A single line of 100 MB, more than Qt's text layout can hold as one
/// paragraph, through the real window: pasted, the cursor sent to its end,
/// filtered.
class TestHugePaste : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void lineOf100MegabytesPastesMovesAndFilters();
};
