// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Whole runs of Add on the real window, with the real HTTP client, progress
/// dialog and D-Bus hand-off, against broken servers and broken agents: the
/// user is told, nothing is lost or sent twice, and the window works after.
class TestHostileWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void brokenPagesAreToldAndTheRunGoesOn();
    void cancelEndsATrickledPageAtOnce();
    void brokenAgentIsToldAndNothingGoesTwice_data();
    void brokenAgentIsToldAndNothingGoesTwice();
};
