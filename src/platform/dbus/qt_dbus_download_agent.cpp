#include "platform/dbus/qt_dbus_download_agent.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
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

// The bytes of `text` in UTF-8 as D-Bus carries it, counted without making
// a copy of a list that may be huge. A pair of surrogates takes four bytes
// and any other unit at most three.
qint64 utf8Size(const QString &text) {
    qint64 size = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text.at(at).unicode();
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(unit) && at + 1 < text.size() &&
                   QChar::isLowSurrogate(text.at(at + 1).unicode())) {
            size += 4;
            ++at;
        } else {
            size += 3;
        }
    }
    return size;
}

QString describe(const QDBusError &error) {
    if (!error.message().isEmpty())
        return error.message();
    if (!error.name().isEmpty())
        return error.name();
    return QDBusError::errorString(QDBusError::Disconnected);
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
        return AgentOutcome::failed(describe(m_connection.lastError()));
    // Sent, a list past the limit would cost the connection and reach no one.
    if (const qint64 size = utf8Size(links); size + messageOverhead > m_maxMessageSize)
        return AgentOutcome::failed(u"链接列表过大（"_s + QString::number(size) +
                                    u" 字节），超过一条 D-Bus 消息的上限（"_s +
                                    QString::number(m_maxMessageSize) + u" 字节），没有发送"_s);

    // A proxy object would introspect the agent synchronously, and block on a
    // hung one; a bare message sent asynchronously is bounded by its time-out.
    QDBusMessage call = QDBusMessage::createMethodCall(
        u"UDiskAgent.UDiskAgentObj"_s, u"/UDiskAgent/UDiskAgentObj"_s,
        u"UDiskAgent.UDiskAgentObj"_s, u"DownAllLink2"_s);
    call << links;
    QDBusPendingCallWatcher watcher(
        m_connection.asyncCall(call, static_cast<int>(m_timeout.count())));

    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    m_waiting = &loop;
    if (!watcher.isFinished())
        loop.exec();
    m_waiting = nullptr;

    // The loop also ends when the application quits, with the call unanswered.
    if (m_abandoned || !watcher.isFinished())
        return AgentOutcome::abandoned();
    if (watcher.isError())
        return AgentOutcome::failed(describe(watcher.error()));
    return AgentOutcome::delivered();
}

void QtDBusDownloadAgent::abandon() {
    m_abandoned = true;
    if (m_waiting != nullptr)
        m_waiting->quit();
}

std::unique_ptr<DownloadAgent> QtDBusDownloadAgentFactory::create() const {
    return std::make_unique<QtDBusDownloadAgent>(m_busAddress, m_timeout, m_maxMessageSize);
}

} // namespace platform
