// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/sd_bus_download_agent.h"

#include "download_agent_contract.h"
#include "platform/dbus/bus_address.h"
#include "platform/local_wait.h"
#include "platform/utf8_size.h"

#include <QSocketNotifier>
#include <QTimer>

#include <cstring>
#include <memory>
#include <optional>
#include <poll.h>
#include <systemd/sd-bus.h>
#include <time.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace platform {

namespace {

// Room in a message for its header and the string's length and terminator.
constexpr qint64 messageOverhead = 1024;
// sd-bus's own time-out of the call comes after ours, which ends every wait.
constexpr auto callTimeoutMargin = 5s;

struct BusCloser {
    // Closing never flushes: nothing here waits for the bus.
    void operator()(sd_bus *bus) const {
        sd_bus_close(bus);
        sd_bus_unref(bus);
    }
};
struct SlotReleaser {
    void operator()(sd_bus_slot *slot) const { sd_bus_slot_unref(slot); }
};
struct MessageReleaser {
    void operator()(sd_bus_message *message) const { sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, BusCloser>;
using Slot = std::unique_ptr<sd_bus_slot, SlotReleaser>;
using Message = std::unique_ptr<sd_bus_message, MessageReleaser>;

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// D-Bus strings are UTF-8: a lone surrogate, which has no UTF-8 form, goes
// as "?". (NULs never reach here: Add takes them out of the names.)
QByteArray dbusUtf8(const QString &text) {
    QString clean = text;
    for (qsizetype at = 0; at < clean.size(); ++at) {
        const QChar unit = clean.at(at);
        if (unit.isHighSurrogate() && at + 1 < clean.size() && clean.at(at + 1).isLowSurrogate())
            ++at;
        else if (unit.isSurrogate())
            clean[at] = u'?';
    }
    return clean.toUtf8();
}

AgentFailure failureOf(AgentFailureKind kind, const QString &name = {},
                       const QString &message = {}) {
    AgentFailure failure;
    failure.kind = kind;
    failure.errorName = name;
    failure.errorMessage = message;
    return failure;
}

std::chrono::milliseconds untilMonotonic(uint64_t usec) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const qint64 nowUsec = qint64(now.tv_sec) * 1'000'000 + now.tv_nsec / 1000;
    const qint64 delay = qint64(usec) - nowUsec;
    return std::chrono::milliseconds(delay <= 0 ? 0 : (delay + 999) / 1000);
}

/// One hand-off over a bus connection of its own, driven by sd-bus from the
/// event loop: the socket's readiness and sd-bus's timers run it, and one
/// deadline bounds it as a whole.
class SdBusDownloadAgent final : public DownloadAgent {
public:
    SdBusDownloadAgent(QString busAddress, std::chrono::milliseconds timeout, qint64 maxMessageSize)
        : m_busAddress(std::move(busAddress))
        , m_timeout(timeout)
        , m_maxMessageSize(maxMessageSize) {
        m_busTimer.setSingleShot(true);
        m_deadline.setSingleShot(true);
        // A coarse timer may fire 5 % early: the bound is the bound.
        m_deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_busTimer, &QTimer::timeout, &m_busTimer, [this] { process(); });
        QObject::connect(&m_deadline, &QTimer::timeout, &m_deadline,
                         [this] { finish(outcomeAtDeadline()); });
    }

    ~SdBusDownloadAgent() override { release(); }

    AgentOutcome downAllLink2(const QString &links) override {
        if (m_abandoned)
            return AgentOutcome::abandoned(false);
        // Sent, a list past the limit would cost the connection and reach no one.
        m_listSize = utf8Size(links);
        if (m_listSize + messageOverhead > m_maxMessageSize) {
            AgentFailure tooLarge = failureOf(AgentFailureKind::ListTooLarge);
            tooLarge.listSize = m_listSize;
            tooLarge.limit = m_maxMessageSize;
            return AgentOutcome::failed(tooLarge, false);
        }
        if (std::optional<AgentOutcome> failed = startCall(dbusUtf8(links)))
            return *failed;

        const std::optional<AgentOutcome> outcome = m_wait.wait();
        release();
        // The wait also ends when the application quits, with the call unanswered.
        return outcome.value_or(AgentOutcome::abandoned(m_sent));
    }

    void abandon() override {
        m_abandoned = true;
        if (m_wait.isWaiting())
            finish(AgentOutcome::abandoned(m_sent));
    }

private:
    // Connects and queues the call; sd-bus sends it once the bus has taken
    // this program in. A failure before anything was sent is the outcome.
    std::optional<AgentOutcome> startCall(const QByteArray &list) {
        const QString given = m_busAddress.isEmpty() ? sessionBusAddress() : m_busAddress;
        const UsableBusAddresses addresses = usableBusAddresses(given);
        if (addresses.connectable.isEmpty())
            return notReached(given.isEmpty() ? u"DBUS_SESSION_BUS_ADDRESS"_s : given,
                              given.isEmpty() ? u"no address"_s : u"no unix: address"_s);
        m_deadline.start(m_timeout);

        sd_bus *opened = nullptr;
        if (const int error = sd_bus_new(&opened); error < 0)
            return notReached(addresses.connectable, systemError(-error));
        m_bus.reset(opened);
        const QByteArray address = addresses.connectable.toUtf8();
        sd_bus_set_address(m_bus.get(), address.constData());
        sd_bus_set_bus_client(m_bus.get(), 1);
        if (const int error = sd_bus_start(m_bus.get()); error < 0)
            return notReached(addresses.connectable, systemError(-error));

        sd_bus_message *made = nullptr;
        const QByteArray service = download_agent_contract::service.toUtf8();
        const QByteArray path = download_agent_contract::path.toUtf8();
        const QByteArray interface = download_agent_contract::interface.toUtf8();
        const QByteArray method = download_agent_contract::method.toUtf8();
        int error = sd_bus_message_new_method_call(m_bus.get(), &made, service.constData(),
                                                   path.constData(), interface.constData(),
                                                   method.constData());
        const Message call(made);
        if (error >= 0)
            error = sd_bus_message_append_basic(call.get(), 's', list.constData());
        static_assert(download_agent_contract::signature == "s",
                      "docs/download-agent.xml gives the method other arguments than the one "
                      "string sent here: change the call with it");
        sd_bus_slot *slot = nullptr;
        const auto callTimeout = std::chrono::microseconds(m_timeout + callTimeoutMargin);
        if (error >= 0)
            error = sd_bus_call_async(m_bus.get(), &slot, call.get(), &SdBusDownloadAgent::onReply,
                                      this, uint64_t(callTimeout.count()));
        if (error < 0)
            return AgentOutcome::failed(
                failureOf(AgentFailureKind::BusError, {}, systemError(-error)), false);
        m_slot.reset(slot);

        const int socket = sd_bus_get_fd(m_bus.get());
        if (socket < 0)
            return notReached(addresses.connectable, systemError(-socket));
        m_address = addresses.connectable;
        m_readable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Read);
        m_writable = std::make_unique<QSocketNotifier>(socket, QSocketNotifier::Write);
        QObject::connect(m_readable.get(), &QSocketNotifier::activated, m_readable.get(),
                         [this] { process(); });
        QObject::connect(m_writable.get(), &QSocketNotifier::activated, m_writable.get(),
                         [this] { process(); });
        process();
        return std::nullopt;
    }

    AgentOutcome notReached(const QString &address, const QString &why) const {
        return AgentOutcome::failed(failureOf(AgentFailureKind::NoBus, {}, address + u": "_s + why),
                                    false);
    }

    // Lets sd-bus do all it can now, then waits for what it waits for next.
    void process() {
        while (!m_wait.ending() && m_bus) {
            const int progress = sd_bus_process(m_bus.get(), nullptr);
            if (progress < 0) {
                finish(outcomeOfLostBus(-progress));
                return;
            }
            noteWhatWasSent();
            if (progress == 0)
                break;
        }
        if (m_wait.ending() || !m_bus)
            return;
        const int events = sd_bus_get_events(m_bus.get());
        if (events < 0) {
            finish(outcomeOfLostBus(-events));
            return;
        }
        m_readable->setEnabled((events & POLLIN) != 0);
        m_writable->setEnabled((events & POLLOUT) != 0);
        uint64_t until = 0;
        if (sd_bus_get_timeout(m_bus.get(), &until) > 0 && until != UINT64_MAX)
            m_busTimer.start(untilMonotonic(until));
        else
            m_busTimer.stop();
    }

    // The queue holds the bus's greeting and then the call until each is
    // written whole: the greeting goes once the bus has taken this program in.
    void noteWhatWasSent() {
        uint64_t queued = 0;
        if (sd_bus_get_n_queued_write(m_bus.get(), &queued) < 0)
            return;
        if (queued <= 1)
            m_connected = true;
        if (queued == 0)
            m_sent = true;
    }

    static int onReply(sd_bus_message *reply, void *self, sd_bus_error * /*unused*/) {
        auto *agent = static_cast<SdBusDownloadAgent *>(self);
        agent->finish(agent->outcomeOfReply(reply));
        return 1;
    }

    AgentOutcome outcomeOfReply(sd_bus_message *reply) {
        if (!sd_bus_message_is_method_error(reply, nullptr))
            return AgentOutcome::delivered();
        const sd_bus_error *error = sd_bus_message_get_error(reply);
        // sd-bus fails the calls of a connection that ended with a NoReply of its own.
        if (sd_bus_is_open(m_bus.get()) <= 0)
            return outcomeOfLostBus(ECONNRESET);
        const QString name = QString::fromUtf8(error->name);
        AgentFailure failure =
            failureOf(agentFailureKindOf(name), name, QString::fromUtf8(error->message));
        // The bus answers NoReply at once for an agent that left without
        // answering; a wait that runs out ends at the deadline instead.
        if (name == u"org.freedesktop.DBus.Error.NoReply")
            failure.kind = AgentFailureKind::Left;
        if (failure.kind == AgentFailureKind::ListTooLarge)
            failure.listSize = m_listSize;
        return AgentOutcome::failed(failure, true);
    }

    AgentOutcome outcomeOfLostBus(int error) const {
        if (!m_connected)
            return notReached(m_address, systemError(error));
        // dbus-daemon drops the connection of a client that sends a message
        // past its limit instead of answering it: before the list went out
        // whole. Lost after that, the bus had taken it.
        if (!m_sent && m_listSize > dbusDaemonMessageLimit) {
            AgentFailure tooLarge = failureOf(AgentFailureKind::ListTooLarge);
            tooLarge.listSize = m_listSize;
            return AgentOutcome::failed(tooLarge, m_sent);
        }
        return AgentOutcome::failed(
            failureOf(m_sent ? AgentFailureKind::BusLost : AgentFailureKind::BusLostWhileSending,
                      {}, systemError(error)),
            m_sent);
    }

    AgentOutcome outcomeAtDeadline() const {
        AgentFailure silent =
            failureOf(m_sent ? AgentFailureKind::NoAnswer : AgentFailureKind::BusSilent);
        silent.waited = m_timeout;
        return AgentOutcome::failed(silent, m_sent);
    }

    void finish(const AgentOutcome &outcome) {
        if (m_wait.ending())
            return;
        m_wait.end(outcome);
        m_deadline.stop();
        m_busTimer.stop();
        if (m_readable)
            m_readable->setEnabled(false);
        if (m_writable)
            m_writable->setEnabled(false);
    }

    // Gives the connection up without waiting for anything: the notifiers
    // go before the socket they watch.
    void release() {
        m_readable.reset();
        m_writable.reset();
        m_slot.reset();
        m_bus.reset();
    }

    QString m_busAddress;
    std::chrono::milliseconds m_timeout;
    qint64 m_maxMessageSize;
    QString m_address;
    qint64 m_listSize = 0;

    Bus m_bus;
    Slot m_slot;
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QSocketNotifier> m_writable;
    QTimer m_busTimer;
    QTimer m_deadline;
    LocalWait<AgentOutcome> m_wait;

    bool m_abandoned = false;
    /// The bus took this program in: its greeting went out.
    bool m_connected = false;
    /// The call went out whole.
    bool m_sent = false;
};

} // namespace

AgentFailureKind agentFailureKindOf(QStringView name) {
    constexpr QStringView busErrors = u"org.freedesktop.DBus.Error.";
    if (!name.startsWith(busErrors))
        return AgentFailureKind::AgentError;
    const QStringView error = name.sliced(busErrors.size());
    const auto isOneOf = [error](std::initializer_list<QStringView> names) {
        return std::find(names.begin(), names.end(), error) != names.end();
    };
    if (isOneOf({u"ServiceUnknown", u"NameHasNoOwner"}))
        return AgentFailureKind::NotRunning;
    // The bus answers TimedOut for an agent it started that did not take its
    // name in time: the call never reached an agent.
    if (error.startsWith(u"Spawn.") || error == u"TimedOut")
        return AgentFailureKind::NotStartable;
    if (isOneOf({u"NoReply", u"Timeout"}))
        return AgentFailureKind::NoAnswer;
    if (error == u"Disconnected")
        return AgentFailureKind::BusLost;
    if (isOneOf({u"AccessDenied", u"AuthFailed"}))
        return AgentFailureKind::AccessDenied;
    if (error == u"LimitsExceeded")
        return AgentFailureKind::ListTooLarge;
    if (isOneOf({u"NoServer", u"NoNetwork", u"BadAddress", u"AddressInUse"}))
        return AgentFailureKind::NoBus;
    if (isOneOf({u"UnknownMethod", u"UnknownObject", u"UnknownInterface", u"UnknownProperty",
                 u"PropertyReadOnly", u"InvalidArgs", u"InvalidSignature"}))
        return AgentFailureKind::NotUnderstood;
    // The generic error, which agents use for failures of their own.
    if (error == u"Failed")
        return AgentFailureKind::AgentError;
    return AgentFailureKind::BusError;
}

std::unique_ptr<DownloadAgent> SdBusDownloadAgentFactory::create() const {
    return std::make_unique<SdBusDownloadAgent>(m_busAddress, m_timeout, m_maxMessageSize);
}

} // namespace platform
