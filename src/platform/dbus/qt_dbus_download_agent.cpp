// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/qt_dbus_download_agent.h"

#include "download_agent_contract.h"
#include "download_agent_proxy.h"
#include "platform/utf8_size.h"

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QElapsedTimer>
#include <QEventLoop>

#include <atomic>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Each handle opens a connection under a name of its own, so that releasing one
// never closes another's.
QString freshConnectionName() {
    static std::atomic<quint64> counter{0};
    return u"pindrel-download-agent-"_s + QString::number(++counter);
}

QDBusConnection connect(const QString &busAddress) {
    const QString name = freshConnectionName();
    return busAddress.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                                : QDBusConnection::connectToBus(busAddress, name);
}

// Room in a message for its header and the string's length and terminator.
constexpr qint64 messageOverhead = 1024;

AgentFailure failureOf(AgentFailureKind kind, const QDBusError &error) {
    AgentFailure failure;
    failure.kind = kind;
    failure.errorName = error.name();
    failure.errorMessage = error.message();
    return failure;
}

// The call's error. NoReply comes for an agent that left the bus without
// answering, at once, and for one that did not answer in time, when the time
// is up; only the wait tells the two apart. The time-out's timer may fire up
// to 5 % early.
AgentFailure callFailure(const QDBusError &error, std::chrono::milliseconds waited,
                         std::chrono::milliseconds timeout) {
    AgentFailure failure = failureOf(agentFailureKindOf(error.type(), error.name()), error);
    if (failure.kind == AgentFailureKind::NoAnswer) {
        if (waited < timeout * 9 / 10 && error.type() == QDBusError::NoReply)
            failure.kind = AgentFailureKind::Left;
        else
            failure.waited = timeout;
    }
    return failure;
}

} // namespace

QtDBusDownloadAgent::QtDBusDownloadAgent(const QString &busAddress,
                                         std::chrono::milliseconds timeout, qint64 maxMessageSize)
    : m_connection(connect(busAddress))
    , m_timeout(timeout)
    , m_maxMessageSize(maxMessageSize) {}

QtDBusDownloadAgent::~QtDBusDownloadAgent() {
    // Also after a failed connect: Qt keeps the failed connection under its name.
    QDBusConnection::disconnectFromBus(m_connection.name());
}

AgentOutcome QtDBusDownloadAgent::downAllLink2(const QString &links) {
    if (m_abandoned)
        return AgentOutcome::abandoned();
    if (!m_connection.isConnected())
        return AgentOutcome::failed(failureOf(AgentFailureKind::NoBus, m_connection.lastError()));
    // Sent, a list past the limit would cost the connection and reach no one.
    const qint64 size = utf8Size(links);
    if (size + messageOverhead > m_maxMessageSize) {
        AgentFailure tooLarge;
        tooLarge.kind = AgentFailureKind::ListTooLarge;
        tooLarge.listSize = size;
        tooLarge.limit = m_maxMessageSize;
        return AgentOutcome::failed(tooLarge);
    }

    // The generated proxy never introspects the agent (it asks only the bus
    // who owns the name), so a hung agent holds nothing but the asynchronous
    // call, and that is bounded by its time-out.
    DownloadAgentProxy agent(download_agent_contract::service.toString(),
                             download_agent_contract::path.toString(), m_connection);
    agent.setTimeout(static_cast<int>(m_timeout.count()));
    QElapsedTimer waiting;
    waiting.start();
    QDBusPendingCallWatcher watcher(agent.DownAllLink2(links));

    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    m_waiting = &loop;
    if (!watcher.isFinished())
        loop.exec();
    m_waiting = nullptr;

    // The loop also ends when the application quits, with the call unanswered.
    if (m_abandoned || !watcher.isFinished())
        return AgentOutcome::abandoned();
    if (watcher.isError()) {
        AgentFailure failure =
            callFailure(watcher.error(), std::chrono::milliseconds(waiting.elapsed()), m_timeout);
        if (failure.kind == AgentFailureKind::ListTooLarge)
            failure.listSize = size;
        return AgentOutcome::failed(failure);
    }
    return AgentOutcome::delivered();
}

void QtDBusDownloadAgent::abandon() {
    m_abandoned = true;
    if (m_waiting != nullptr)
        m_waiting->quit();
}

AgentFailureKind agentFailureKindOf(QDBusError::ErrorType type, QStringView name) {
    switch (type) {
    case QDBusError::ServiceUnknown:
        return AgentFailureKind::NotRunning;
    case QDBusError::NoReply:
    case QDBusError::Timeout:
    case QDBusError::TimedOut:
        return AgentFailureKind::NoAnswer;
    case QDBusError::Disconnected:
        return AgentFailureKind::BusLost;
    case QDBusError::AccessDenied:
        return AgentFailureKind::AccessDenied;
    case QDBusError::LimitsExceeded:
        return AgentFailureKind::ListTooLarge;
    case QDBusError::NoServer:
    case QDBusError::NoNetwork:
    case QDBusError::BadAddress:
    case QDBusError::AddressInUse:
        return AgentFailureKind::NoBus;
    case QDBusError::UnknownMethod:
    case QDBusError::UnknownObject:
    case QDBusError::UnknownInterface:
    case QDBusError::UnknownProperty:
    case QDBusError::PropertyReadOnly:
    case QDBusError::InvalidArgs:
    case QDBusError::InvalidSignature:
        return AgentFailureKind::NotUnderstood;
    case QDBusError::Failed:
        // The generic error, which agents use for failures of their own.
        return AgentFailureKind::AgentError;
    case QDBusError::NoError:
    case QDBusError::NoMemory:
    case QDBusError::NotSupported:
    case QDBusError::InternalError:
    case QDBusError::InvalidService:
    case QDBusError::InvalidObjectPath:
    case QDBusError::InvalidInterface:
    case QDBusError::InvalidMember:
        return AgentFailureKind::BusError;
    case QDBusError::Other:
        break;
    }
    // Names that Qt gives no type of its own.
    constexpr QStringView busErrors = u"org.freedesktop.DBus.Error.";
    if (name == u"org.freedesktop.DBus.Error.NameHasNoOwner")
        return AgentFailureKind::NotRunning;
    if (name.startsWith(u"org.freedesktop.DBus.Error.Spawn."))
        return AgentFailureKind::NotStartable;
    if (name == u"org.freedesktop.DBus.Error.AuthFailed")
        return AgentFailureKind::AccessDenied;
    if (name.startsWith(busErrors))
        return AgentFailureKind::BusError;
    return AgentFailureKind::AgentError;
}

std::unique_ptr<DownloadAgent> QtDBusDownloadAgentFactory::create() const {
    return std::make_unique<QtDBusDownloadAgent>(m_busAddress, m_timeout, m_maxMessageSize);
}

} // namespace platform
