// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/download_agent.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QStringView>

#include <chrono>
#include <utility>

class QEventLoop;

namespace platform {

/// How long the program waits for the agent to answer.
inline constexpr std::chrono::milliseconds defaultAgentTimeout{25'000};
/// The largest message D-Bus carries: 128 MiB.
inline constexpr qint64 defaultMaxMessageSize = 128 * 1024 * 1024;

/// The kind of failure that a D-Bus error of `type` and `name` is. Errors
/// that Qt has no type for are told by their names: the bus's own, and any
/// other, which is the agent's.
AgentFailureKind agentFailureKindOf(QDBusError::ErrorType type, QStringView name);

/// One hand-off over a bus connection of its own, opened by the constructor and
/// closed by the destructor, so that releasing the handle leaves nothing behind.
class QtDBusDownloadAgent final : public DownloadAgent {
public:
    /// Connects to the bus at `busAddress`, or to the session bus when it is
    /// empty. A list whose message would pass `maxMessageSize` bytes is not sent.
    QtDBusDownloadAgent(const QString &busAddress, std::chrono::milliseconds timeout,
                        qint64 maxMessageSize = defaultMaxMessageSize);
    ~QtDBusDownloadAgent() override;

    AgentOutcome downAllLink2(const QString &links) override;
    void abandon() override;

private:
    QDBusConnection m_connection{QString()};
    std::chrono::milliseconds m_timeout{defaultAgentTimeout};
    qint64 m_maxMessageSize = defaultMaxMessageSize;
    bool m_abandoned = false;
    /// Set while a call waits; abandon() quits it.
    QEventLoop *m_waiting = nullptr;
};

/// Handles on the session bus (or on the bus at a given address, for tests).
class QtDBusDownloadAgentFactory final : public DownloadAgentFactory {
public:
    /// Handles whose calls wait at most `timeout`, on the bus at `busAddress`,
    /// or on the session bus when it is empty, sending messages of at most
    /// `maxMessageSize` bytes.
    explicit QtDBusDownloadAgentFactory(std::chrono::milliseconds timeout = defaultAgentTimeout,
                                        QString busAddress = {},
                                        qint64 maxMessageSize = defaultMaxMessageSize)
        : m_timeout(timeout)
        , m_busAddress(std::move(busAddress))
        , m_maxMessageSize(maxMessageSize) {}

    std::unique_ptr<DownloadAgent> create() const override;

private:
    std::chrono::milliseconds m_timeout{defaultAgentTimeout};
    QString m_busAddress;
    qint64 m_maxMessageSize = defaultMaxMessageSize;
};

} // namespace platform
