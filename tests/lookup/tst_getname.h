// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Qt Test runs these slots in the order declared, and calls a slot ending in _data first to fill
// the rows its namesake then goes through; passesACancelOn has no table and runs once.
class TestGetname : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void asksForTheCodesPageAlone_data();
    void asksForTheCodesPageAlone();
    void readsTheNameThenTheStatus_data();
    void readsTheNameThenTheStatus();
    void findsAMarkerThatTheDecodingMissed_data();
    void findsAMarkerThatTheDecodingMissed();
    void passesACancelOn();
    void aFetchWithoutAPageIsAFailure_data();
    void aFetchWithoutAPageIsAFailure();
};
