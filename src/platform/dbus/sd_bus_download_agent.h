// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/download_agent.h"

#include <QStringView>

#include <chrono>
#include <utility>

namespace platform {

/// How long a hand-off may take: reaching the bus, the agent's start and
/// the call together.
inline constexpr std::chrono::milliseconds defaultAgentTimeout{25'000};
/// The largest message D-Bus carries: 128 MiB.
inline constexpr qint64 defaultMaxMessageSize = 128 * 1024 * 1024;
/// dbus-daemon's own limit on a message, for a bus configured with no other:
/// 32 MiB. Such a bus drops the connection of a client that sends more.
inline constexpr qint64 dbusDaemonMessageLimit = 32 * 1024 * 1024;

/// The kind of failure that a D-Bus error named `name` is: the bus's own
/// errors by their names, and any other, which is the agent's.
AgentFailureKind agentFailureKindOf(QStringView name);

/// Hands lists to the agent over sd-bus, one bus connection per handle. The
/// connection is set up and the call made without ever blocking: every step
/// runs in the caller's event loop, under the one time-out. (Qt D-Bus sets a
/// connection up on its one thread, blocking it, and its callers, for as long
/// as the bus daemon does not answer.)
class SdBusDownloadAgentFactory final : public DownloadAgentFactory {
public:
    /// Handles whose hand-offs take at most `timeout`, on the bus at
    /// `busAddress`, or on the session bus when it is empty, sending messages
    /// of at most `maxMessageSize` bytes.
    explicit SdBusDownloadAgentFactory(std::chrono::milliseconds timeout = defaultAgentTimeout,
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
