// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// The Add command over fakes of the window, the lookup, the progress, the
/// agent and the boxes.
class TestAddCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void batch_data();
    void batch();
    void lineUsedUnchangedButEncodedInAddresses();
    void runTwiceHandsTheSameListTwice();
    void stop_data();
    void stop();
    void stopAskedBetweenLookups();
    void agentOutcomeIsShown_data();
    void agentOutcomeIsShown();
    void handOffShowsTheWaitAndMayBeStopped_data();
    void handOffShowsTheWaitAndMayBeStopped();
    void leavesTheOtherControlsAlone();
};
