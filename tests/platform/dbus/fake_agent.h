// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The stand-in agent's object: the generated adaptor hands it each call.

#include <QDBusContext>
#include <QObject>
#include <QString>

/// How the agent answers, from its command line.
struct FakeAgentBehaviour {
    QString mode;
    QString recordFile;
    QString errorName;
    QString errorMessage;
    QString answer;
};

class FakeAgent : public QObject, protected QDBusContext {
    Q_OBJECT

public:
    explicit FakeAgent(FakeAgentBehaviour behaviour);

    /// Records the list, then answers it the way the command line said.
    void DownAllLink2(const QString &links);
    /// How it answers: record, error, silent, exit or other-signature.
    const QString &mode() const { return m_behaviour.mode; }

private:
    void record(const QString &links) const;

    FakeAgentBehaviour m_behaviour;
};

/// An agent of another version: its DownAllLink2 takes a priority after the
/// list, so a call with the list alone is not its method.
class OtherVersionAgent : public QObject {
    Q_OBJECT

public Q_SLOTS:
    void DownAllLink2(const QString &links, int priority);
};
