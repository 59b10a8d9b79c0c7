// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Generated pastes: Filter keeps every code, exactly once, in order, and
/// gives its own output back unchanged.
class TestNothingLost : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void filterMatchesThePlainReference();
};
