// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Commands one at a time, with the guarded window's input dropped while one
/// runs and every other window's input let through.
class TestInputGuard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void inputToTheWindowIsDroppedDuringACommand_data();
    void inputToTheWindowIsDroppedDuringACommand();
    void inputQueuedDuringACommandIsNotHandledAfterIt();
    void paintingGoesOnDuringACommand();
    void aCommandStartedDuringAnotherIsIgnored();
    void aFailingCommandFreesTheGuard();
    void inputPassesWhenNoCommandRuns();
};
