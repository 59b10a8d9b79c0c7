#pragma once

#include "platform/download_agent.h"

#include <QDBusConnection>

#include <chrono>
#include <utility>

class QEventLoop;

namespace platform {

/// How long the program waits for the agent to answer.
inline constexpr std::chrono::milliseconds defaultAgentTimeout{25'000};

/// One hand-off over a bus connection of its own, opened by the constructor and
/// closed by the destructor, so that releasing the handle leaves nothing behind.
class QtDBusDownloadAgent final : public DownloadAgent {
public:
    /// Connects to the bus at `busAddress`, or to the session bus when it is empty.
    QtDBusDownloadAgent(const QString &busAddress, std::chrono::milliseconds timeout);
    ~QtDBusDownloadAgent() override;

    AgentOutcome downAllLink2(const QString &links) override;
    void abandon() override;

private:
    QDBusConnection m_connection{QString()};
    std::chrono::milliseconds m_timeout{defaultAgentTimeout};
    bool m_abandoned = false;
    /// Set while a call waits; abandon() quits it.
    QEventLoop *m_waiting = nullptr;
};

/// Handles on the session bus (or on the bus at a given address, for tests).
class QtDBusDownloadAgentFactory final : public DownloadAgentFactory {
public:
    /// Handles whose calls wait at most `timeout`, on the bus at `busAddress`,
    /// or on the session bus when it is empty.
    explicit QtDBusDownloadAgentFactory(std::chrono::milliseconds timeout = defaultAgentTimeout,
                                        QString busAddress = {})
        : m_timeout(timeout)
        , m_busAddress(std::move(busAddress)) {}

    std::unique_ptr<DownloadAgent> create() const override;

private:
    std::chrono::milliseconds m_timeout{defaultAgentTimeout};
    QString m_busAddress;
};

} // namespace platform
