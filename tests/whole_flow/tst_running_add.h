// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// A long Add on the real window: the progress dialog, "取消", the wait for
/// the agent, input dropped
/// while it runs, boxes over the dialog, and a window that works afterwards,
/// for the mouse and for assistive technology; a stopped bus daemon that
/// leaves the window free.
class TestRunningAdd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void progressShowsTheLookupAndCancelEndsTheRun_data();
    void progressShowsTheLookupAndCancelEndsTheRun();
    void handOffShowsTheWaitAndCancelStopsIt_data();
    void handOffShowsTheWaitAndCancelStopsIt();
    void inputDuringARunIsDropped_data();
    void inputDuringARunIsDropped();
    void accessiblePressDuringARunIsIgnored_data();
    void accessiblePressDuringARunIsIgnored();
    void boxesOfFailedFetchesSitAboveTheProgress();
    void progressWaitsWhileABoxIsOpen();
    void windowWorksAgainAfterARun_data();
    void windowWorksAgainAfterARun();
    void stoppedBusDaemonNeverFreezesTheWindow_data();
    void stoppedBusDaemonNeverFreezesTheWindow();
};
