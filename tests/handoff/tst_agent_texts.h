// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// The hand-off's words for every way the agent can fail: each kind the
/// D-Bus layer reports, and each error of Qt's that it maps to one, has a
/// sentence of its own in Chinese; what the agent says is bounded.
class TestAgentTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyFailureIsToldInChinese_data();
    void everyFailureIsToldInChinese();
    void agentMessagesAreBounded_data();
    void agentMessagesAreBounded();
};
