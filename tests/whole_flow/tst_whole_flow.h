// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Paste, Filter and Add on the real window, against a page server on
/// 127.0.0.1 and a fake download agent on a private session bus.
class TestWholeFlow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pasteFilterAddHandsTheListToTheAgent();
    void mixedBatchReachesTheAgentWhole();
    void agentOutcomeIsToldAndTheWindowWorksAgain_data();
    void agentOutcomeIsToldAndTheWindowWorksAgain();
};
