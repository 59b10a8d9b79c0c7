// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "download_agent_contract.h"
#include "platform/dbus/bus_address.h"
#include "platform/dbus/sd_bus_download_agent.h"
#include "private_session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using platform::AgentFailureKind;
using platform::AgentOutcome;
using platform::SdBusDownloadAgentFactory;
using testsupport::FakeAgentOptions;
using testsupport::PrivateSessionBus;

namespace {

// Long enough for an agent built with sanitizers to start by activation; only
// the cases about an agent that never answers wait it out.
constexpr auto callTimeout = 20s;

enum class Setup {
    NoAgent,           ///< nothing owns the name and nothing can start
    RunningAgent,      ///< a fake agent already owns the name
    ActivatedAgent,    ///< a fake agent is started by the bus on the call
    BrokenActivation,  ///< the .service file names a program that is not there
    StalledActivation, ///< the bus starts a program that never takes the name
    DeniedAgent,       ///< a fake agent owns the name, and the bus lets no one call it
    BusAtItsLimits,    ///< a fake agent owns the name, and the bus takes no call past its limits
    VanishingBus,      ///< a fake agent owns the name, and the bus stops during the call
    AbstractSocket,    ///< a fake agent owns the name on a bus listening on an abstract socket
    NoBus,             ///< nothing listens at the bus address
    OtherTransports,   ///< the address names no unix: socket, only other transports
};

QString folder() {
    return u"http://pan.pindrel.invalid/folder/f0123456789"_s;
}

QString entry(const QString &code, const QString &name) {
    return u"|http://down.pindrel.invalid/file/"_s + code + u';' + name;
}

// About a megabyte of entries, each one different.
QString megabyteList() {
    QString list = folder();
    for (int i = 0; list.size() < 1'000'000; ++i)
        list += entry(u"c"_s + QString::number(i, 16), u"第"_s + QString::number(i) + u"集.mkv"_s);
    return list;
}

/// A private bus, and the options of the fake agent to put on it, which
/// records every list it is handed.
struct FakeAgentOnBus {
    PrivateSessionBus bus;
    FakeAgentOptions options;

    FakeAgentOnBus() { options.recordFile = bus.filePath(u"record"_s); }

    /// Starts the bus and the agent as `setup` says; returns false, with the
    /// case failed, when they could not be started.
    [[nodiscard]] bool start(Setup setup) {
        prepare(setup);
        return !QTest::currentTestFailed();
    }
    /// The lists the agent received, in order.
    QStringList received() const { return testsupport::receivedLists(options.recordFile); }

private:
    void prepare(Setup setup) {
        QString error;
        if (setup == Setup::NoBus || setup == Setup::OtherTransports)
            return;
        if (setup == Setup::AbstractSocket)
            bus.listenOnAbstractSocket();
        if (setup == Setup::ActivatedAgent)
            bus.offerActivatableAgent(options);
        if (setup == Setup::BrokenActivation)
            bus.offerService(download_agent_contract::service.toString(),
                             bus.filePath(u"no-such-agent"_s), {});
        if (setup == Setup::StalledActivation) {
            bus.offerService(download_agent_contract::service.toString(), u"/bin/sleep"_s,
                             {u"30"_s});
            bus.limitServiceStart(300ms);
        }
        if (setup == Setup::BusAtItsLimits)
            bus.allowNoPendingReplies();
        if (setup == Setup::DeniedAgent)
            bus.denyCallsTo(download_agent_contract::service.toString());
        QVERIFY2(bus.start(&error), qPrintable(error));
        if (setup == Setup::RunningAgent || setup == Setup::DeniedAgent ||
            setup == Setup::BusAtItsLimits || setup == Setup::VanishingBus ||
            setup == Setup::AbstractSocket)
            QVERIFY2(bus.startAgent(options, &error), qPrintable(error));
    }
};

/// Runs `action` once, from the event loop of whatever waits, as soon as the
/// agent has received a list.
class WhenReceived {
public:
    WhenReceived(const FakeAgentOnBus &fake, std::function<void()> action) {
        m_poll.setInterval(10ms);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this, &fake, action] {
            if (fake.received().isEmpty())
                return;
            m_poll.stop();
            action();
        });
        m_poll.start();
    }
    void cancel() { m_poll.stop(); }

private:
    QTimer m_poll;
};

QString addressOf(const PrivateSessionBus &bus, Setup setup) {
    if (setup == Setup::NoBus)
        return u"unix:path="_s + bus.filePath(u"no-such-socket"_s);
    // Would look a host name up, or start a program: none is tried.
    if (setup == Setup::OtherTransports)
        return u"tcp:host=localhost,port=1;unixexec:path=/bin/true"_s;
    return bus.address();
}

AgentOutcome handOff(const QString &address, const QString &links,
                     std::chrono::milliseconds timeout = callTimeout) {
    const SdBusDownloadAgentFactory factory(timeout, address);
    return factory.create()->downAllLink2(links);
}

QStringList busNames(const QDBusConnection &observer) {
    QStringList names = observer.interface()->registeredServiceNames().value();
    names.sort();
    return names;
}

} // namespace

class TestSdBusDownloadAgent : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void delivers_data();
    void delivers();
    void reportsFailures_data();
    void reportsFailures();
    void errorsHaveTheirKind_data();
    void errorsHaveTheirKind();
    void sendsNoListPastOneMessage_data();
    void sendsNoListPastOneMessage();
    void listsTooLargeForTheBusAreTold_data();
    void listsTooLargeForTheBusAreTold();
    void usableAddresses_data();
    void usableAddresses();
    void usesTheSessionBusByDefault();
    void sessionBusOfTheUsersSession_data();
    void sessionBusOfTheUsersSession();
    void handsEachListOverOnce();
    void abandonEndsTheWait();
    void abandonedHandleSendsNothing();
    void stoppedDaemonBoundsTheWait_data();
    void stoppedDaemonBoundsTheWait();
    void releaseClosesTheConnection_data();
    void releaseClosesTheConnection();
};

void TestSdBusDownloadAgent::delivers_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("received");

    const QString two = folder() + entry(u"a1b2c3"_s, u"setup.exe"_s) + entry(u"d4"_s, {});
    const QString chinese = folder() + entry(u"x9"_s, u"资料 第1部分;备份.rar"_s) +
                            entry(u"y8"_s, u"\"引号\" 'a' \\ \t 📦.7z"_s);
    const QString big = megabyteList();
    QTest::newRow("two entries") << Setup::RunningAgent << QString() << two << two;
    QTest::newRow("folder address alone")
        << Setup::RunningAgent << QString() << folder() << folder();
    QTest::newRow("chinese names, quotes, separators")
        << Setup::RunningAgent << QString() << chinese << chinese;
    QTest::newRow("a megabyte") << Setup::RunningAgent << QString() << big << big;
    QTest::newRow("agent answers with a value") << Setup::RunningAgent << u"OK"_s << two << two;
    QTest::newRow("started by activation")
        << Setup::ActivatedAgent << QString() << chinese << chinese;
    QTest::newRow("a bus on an abstract socket")
        << Setup::AbstractSocket << QString() << two << two;
    // D-Bus carries UTF-8 only: a lone surrogate goes as "?", the rest intact.
    QTest::newRow("lone surrogate in a name")
        << Setup::RunningAgent << QString() << folder() + entry(u"z7"_s, u"a\xD800"_s + u"b"_s)
        << folder() + entry(u"z7"_s, u"a?b"_s);
}

void TestSdBusDownloadAgent::delivers() {
    QFETCH(Setup, setup);
    QFETCH(QString, answer);
    QFETCH(QString, links);
    QFETCH(QString, received);

    FakeAgentOnBus fake;
    fake.options.answer = answer;
    if (!fake.start(setup))
        return;

    const AgentOutcome outcome = handOff(fake.bus.address(), links);
    QCOMPARE(outcome.status, AgentOutcome::Status::Delivered);
    const QStringList lists = fake.received();
    QCOMPARE(lists.size(), 1);
    QCOMPARE(lists.first(), received);
}

void TestSdBusDownloadAgent::reportsFailures_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<FakeAgentOptions::Mode>("mode");
    QTest::addColumn<QString>("errorMessage");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<AgentFailureKind>("kind");
    // The error's name, or for a failure that has none the start of its
    // message; one ending in "*" only has to start with the rest.
    QTest::addColumn<QString>("detail");
    // Whether the list left this side, and how many lists the agent got.
    QTest::addColumn<bool>("sent");
    QTest::addColumn<int>("calls");

    using Mode = FakeAgentOptions::Mode;
    using Kind = AgentFailureKind;
    const int wait = int(std::chrono::milliseconds(callTimeout).count());
    const QString agentError = FakeAgentOptions().errorName;

    QTest::newRow("not on the bus")
        << Setup::NoAgent << Mode::Record << QString() << wait << Kind::NotRunning
        << u"org.freedesktop.DBus.Error.ServiceUnknown"_s << true << 0;
    QTest::newRow("no bus at the address") << Setup::NoBus << Mode::Record << QString() << wait
                                           << Kind::NoBus << u"unix:path=*"_s << false << 0;
    QTest::newRow("only transports that could wait unbounded")
        << Setup::OtherTransports << Mode::Record << QString() << wait << Kind::NoBus
        << u"tcp:host=localhost,port=1;unixexec:path=/bin/true: *"_s << false << 0;
    QTest::newRow("activation fails")
        << Setup::BrokenActivation << Mode::Record << QString() << wait << Kind::NotStartable
        << u"org.freedesktop.DBus.Error.Spawn.*"_s << true << 0;
    QTest::newRow("activation times out")
        << Setup::StalledActivation << Mode::Record << QString() << wait << Kind::NotStartable
        << u"org.freedesktop.DBus.Error.TimedOut"_s << true << 0;
    QTest::newRow("calls to the agent denied")
        << Setup::DeniedAgent << Mode::Record << QString() << wait << Kind::AccessDenied
        << u"org.freedesktop.DBus.Error.AccessDenied"_s << true << 0;
    QTest::newRow("the bus at its limits")
        << Setup::BusAtItsLimits << Mode::Record << QString() << wait << Kind::ListTooLarge
        << u"org.freedesktop.DBus.Error.LimitsExceeded"_s << true << 0;
    QTest::newRow("error with a message") << Setup::RunningAgent << Mode::Error << u"磁盘空间不足"_s
                                          << wait << Kind::AgentError << agentError << true << 1;
    QTest::newRow("error without a message") << Setup::RunningAgent << Mode::Error << QString()
                                             << wait << Kind::AgentError << agentError << true << 1;
    QTest::newRow("activated agent answers with an error")
        << Setup::ActivatedAgent << Mode::Error << u"busy"_s << wait << Kind::AgentError
        << agentError << true << 1;
    QTest::newRow("an agent of another version")
        << Setup::RunningAgent << Mode::OtherSignature << QString() << wait << Kind::NotUnderstood
        << u"org.freedesktop.DBus.Error.UnknownMethod"_s << true << 0;
    QTest::newRow("never answers") << Setup::RunningAgent << Mode::Silent << QString() << 300
                                   << Kind::NoAnswer << QString() << true << 1;
    // The bus answers for an agent that is gone at once, long before the time-out.
    QTest::newRow("exits during the call")
        << Setup::RunningAgent << Mode::Exit << QString() << wait << Kind::Left
        << u"org.freedesktop.DBus.Error.NoReply"_s << true << 1;
    QTest::newRow("the bus goes away during the call")
        << Setup::VanishingBus << Mode::Silent << QString() << wait << Kind::BusLost << u"*"_s
        << true << 1;
}

// Each failure comes with its kind and the error as D-Bus gave it, from
// which the hand-off words its box.
void TestSdBusDownloadAgent::reportsFailures() {
    QFETCH(Setup, setup);
    QFETCH(FakeAgentOptions::Mode, mode);
    QFETCH(QString, errorMessage);
    QFETCH(int, timeoutMs);
    QFETCH(QString, detail);
    QFETCH(int, calls);

    FakeAgentOnBus fake;
    fake.options.mode = mode;
    fake.options.errorMessage = errorMessage;
    if (!fake.start(setup))
        return;
    WhenReceived vanish(fake, [&fake] { fake.bus.stop(); });
    if (setup != Setup::VanishingBus)
        vanish.cancel();

    const AgentOutcome outcome =
        handOff(addressOf(fake.bus, setup), folder() + entry(u"a1"_s, u"n"_s),
                std::chrono::milliseconds(timeoutMs));
    QCOMPARE(outcome.status, AgentOutcome::Status::Failed);
    const platform::AgentFailure &failure = outcome.failure;
    QTEST(failure.kind, "kind");
    QTEST(outcome.listSent, "sent");
    const QString given = failure.errorName.isEmpty() ? failure.errorMessage : failure.errorName;
    if (detail.endsWith(u'*'))
        QVERIFY2(given.startsWith(detail.chopped(1)), qPrintable(given));
    else
        QCOMPARE(given, detail);
    if (mode == FakeAgentOptions::Mode::Error)
        QCOMPARE(failure.errorMessage, errorMessage);
    if (failure.kind == AgentFailureKind::NoAnswer)
        QCOMPARE(failure.waited, std::chrono::milliseconds(timeoutMs));
    // A failed call is not tried again.
    QCOMPARE(fake.received().size(), calls);
}

void TestSdBusDownloadAgent::errorsHaveTheirKind_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<AgentFailureKind>("kind");

    using Kind = AgentFailureKind;
    const auto bus = [](const char *error, Kind kind) {
        QTest::newRow(error) << u"org.freedesktop.DBus.Error."_s + QLatin1StringView(error) << kind;
    };
    bus("ServiceUnknown", Kind::NotRunning);
    bus("NameHasNoOwner", Kind::NotRunning);
    bus("Spawn.ExecFailed", Kind::NotStartable);
    bus("NoReply", Kind::NoAnswer);
    bus("Timeout", Kind::NoAnswer);
    // The bus's answer when the agent it started does not take its name in time.
    bus("TimedOut", Kind::NotStartable);
    bus("Disconnected", Kind::BusLost);
    bus("AccessDenied", Kind::AccessDenied);
    bus("AuthFailed", Kind::AccessDenied);
    bus("LimitsExceeded", Kind::ListTooLarge);
    bus("NoServer", Kind::NoBus);
    bus("UnknownMethod", Kind::NotUnderstood);
    bus("UnknownInterface", Kind::NotUnderstood);
    bus("UnknownObject", Kind::NotUnderstood);
    bus("InvalidArgs", Kind::NotUnderstood);
    bus("InvalidSignature", Kind::NotUnderstood);
    bus("Failed", Kind::AgentError);
    bus("NoMemory", Kind::BusError);
    bus("FileNotFound", Kind::BusError);
    QTest::newRow("the agent's own") << u"com.example.Agent.DiskFull"_s << Kind::AgentError;
    // dbus-python's answer to a call with other arguments than its method's.
    QTest::newRow("a Python agent's type error")
        << u"org.freedesktop.DBus.Python.TypeError"_s << Kind::AgentError;
}

void TestSdBusDownloadAgent::errorsHaveTheirKind() {
    QFETCH(QString, name);
    QTEST(platform::agentFailureKindOf(name), "kind");
}

void TestSdBusDownloadAgent::sendsNoListPastOneMessage_data() {
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("links");
    QTest::addColumn<bool>("refused");
    // The list's size in UTF-8.
    QTest::addColumn<qint64>("size");

    constexpr qint64 small = 64 * 1024;
    // Room for the message's header and the string's length and terminator.
    constexpr qint64 overhead = 1024;
    const auto padded = [](qsizetype size, QChar filler) -> QString {
        QString list = folder() + entry(u"a1"_s, {});
        list.resize(size, filler);
        return list;
    };
    const auto row = [&](const char *name, qint64 limit, const QString &links, bool refused) {
        QTest::newRow(name) << limit << links << refused << qint64(links.toUtf8().size());
    };
    row("just within the limit", small, padded(small - overhead, u'x'), false);
    row("just past the limit", small, padded(small - overhead + 1, u'x'), true);
    // The size is the list's in UTF-8: three bytes for each of these.
    row("past the limit in UTF-8, within it in characters", small, padded(small / 2, u'名'), true);
    // ASCII, so its size in UTF-8 is its length.
    const qint64 dbusLimit = platform::defaultMaxMessageSize;
    QTest::newRow("past the 128 MiB of D-Bus")
        << dbusLimit << padded(dbusLimit, u'x') << true << dbusLimit;
}

// A list too large for one message is refused before it is sent, so that
// the connection is not lost and the box says why; one within it arrives whole.
void TestSdBusDownloadAgent::sendsNoListPastOneMessage() {
    QFETCH(qint64, limit);
    QFETCH(QString, links);
    QFETCH(bool, refused);
    QFETCH(qint64, size);
    FakeAgentOnBus fake;
    if (!fake.start(Setup::RunningAgent))
        return;

    const SdBusDownloadAgentFactory factory(callTimeout, fake.bus.address(), limit);
    const AgentOutcome outcome = factory.create()->downAllLink2(links);

    const QStringList received = fake.received();
    if (!refused) {
        QCOMPARE(outcome.status, AgentOutcome::Status::Delivered);
        QCOMPARE(received, QStringList{links});
        return;
    }
    QCOMPARE(outcome.status, AgentOutcome::Status::Failed);
    QCOMPARE(outcome.failure.kind, AgentFailureKind::ListTooLarge);
    QCOMPARE(outcome.failure.listSize, size);
    QCOMPARE(outcome.failure.limit, limit);
    QCOMPARE(received, QStringList());
}

void TestSdBusDownloadAgent::listsTooLargeForTheBusAreTold_data() {
    QTest::addColumn<qsizetype>("size");
    // Whether the bus keeps dbus-daemon's own limit of 32 MiB, or stops
    // once the agent has the list.
    QTest::addColumn<bool>("defaultLimit");
    QTest::addColumn<bool>("lostOnArrival");
    QTest::addColumn<AgentOutcome::Status>("status");
    QTest::addColumn<AgentFailureKind>("kind");
    QTest::addColumn<int>("received");

    using Status = AgentOutcome::Status;
    using Kind = AgentFailureKind;
    const auto none = Kind::BusError;
    QTest::newRow("30 MB") << qsizetype(30'000'000) << true << false << Status::Delivered << none
                           << 1;
    QTest::newRow("34 MB") << qsizetype(34'000'000) << true << false << Status::Failed
                           << Kind::ListTooLarge << 0;
    // The bus took the list whole: losing it later says nothing of its size.
    QTest::newRow("34 MB taken, the bus lost after")
        << qsizetype(34'000'000) << false << true << Status::Failed << Kind::BusLost << 1;
}

// A bus with dbus-daemon's own limit drops the connection of a client that
// sends a larger message instead of answering it: the failure says so, with
// the list's size, and not that the bus went away; a bus that took the list
// and went away later may have handed it on.
void TestSdBusDownloadAgent::listsTooLargeForTheBusAreTold() {
    QFETCH(qsizetype, size);
    QFETCH(bool, defaultLimit);
    QFETCH(bool, lostOnArrival);
    QFETCH(AgentOutcome::Status, status);
    QFETCH(AgentFailureKind, kind);
    QFETCH(int, received);
    FakeAgentOnBus fake;
    if (defaultLimit)
        fake.bus.keepTheDefaultMessageLimit();
    if (lostOnArrival)
        fake.options.mode = FakeAgentOptions::Mode::Silent;
    if (!fake.start(Setup::RunningAgent))
        return;
    WhenReceived vanish(fake, [&fake] { fake.bus.stop(); });
    if (!lostOnArrival)
        vanish.cancel();
    QString list = folder() + entry(u"a1"_s, {});
    list.resize(size, u'x');

    const AgentOutcome outcome = handOff(fake.bus.address(), list);
    QCOMPARE(outcome.status, status);
    const QStringList lists = fake.received();
    QCOMPARE(lists.size(), received);
    if (received > 0)
        QCOMPARE(lists.first().size(), size);
    if (status == AgentOutcome::Status::Delivered)
        return;
    QCOMPARE(outcome.failure.kind, kind);
    QCOMPARE(outcome.mayHaveArrived(), lostOnArrival);
    if (kind == AgentFailureKind::ListTooLarge) {
        QCOMPARE(outcome.failure.listSize, qint64(size));
        QCOMPARE(outcome.failure.limit, 0);
    }
}

void TestSdBusDownloadAgent::usableAddresses_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("connectable");
    QTest::addColumn<QStringList>("passedOver");

    QTest::newRow("a path") << u"unix:path=/run/user/1000/bus"_s
                            << u"unix:path=/run/user/1000/bus"_s << QStringList();
    QTest::newRow("an abstract socket with its guid")
        << u"unix:abstract=/tmp/dbus-x,guid=0123abcd"_s
        << u"unix:abstract=/tmp/dbus-x,guid=0123abcd"_s << QStringList();
    QTest::newRow("escapes stay as they are")
        << u"unix:path=/tmp/a%20b"_s << u"unix:path=/tmp/a%20b"_s << QStringList();
    QTest::newRow("others passed over, the order kept")
        << u"tcp:host=localhost,port=5;unix:path=/a;autolaunch:;unix:abstract=b"_s
        << u"unix:path=/a;unix:abstract=b"_s
        << QStringList{u"tcp:host=localhost,port=5"_s, u"autolaunch:"_s};
    QTest::newRow("server-only unix addresses")
        << u"unix:dir=/tmp;unix:tmpdir=/tmp;unix:runtime=yes"_s << QString()
        << QStringList{u"unix:dir=/tmp"_s, u"unix:tmpdir=/tmp"_s, u"unix:runtime=yes"_s};
    QTest::newRow("no socket, or two")
        << u"unix:guid=00;unix:path=/a,abstract=b"_s << QString()
        << QStringList{u"unix:guid=00"_s, u"unix:path=/a,abstract=b"_s};
    QTest::newRow("unixexec, launchd, nonce-tcp")
        << u"unixexec:path=/bin/sh;launchd:env=X;nonce-tcp:host=h"_s << QString()
        << QStringList{u"unixexec:path=/bin/sh"_s, u"launchd:env=X"_s, u"nonce-tcp:host=h"_s};
    QTest::newRow("empty") << QString() << QString() << QStringList();
}

void TestSdBusDownloadAgent::usableAddresses() {
    QFETCH(QString, address);
    const platform::UsableBusAddresses usable = platform::usableBusAddresses(address);
    QTEST(usable.connectable, "connectable");
    QTEST(usable.passedOver, "passedOver");
}

void TestSdBusDownloadAgent::usesTheSessionBusByDefault() {
    FakeAgentOnBus fake;
    if (!fake.start(Setup::RunningAgent))
        return;

    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", fake.bus.address().toUtf8());
    const AgentOutcome outcome =
        SdBusDownloadAgentFactory(callTimeout).create()->downAllLink2(folder());
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    QCOMPARE(outcome.status, AgentOutcome::Status::Delivered);
    QCOMPARE(fake.received(), QStringList{folder()});
}

void TestSdBusDownloadAgent::sessionBusOfTheUsersSession_data() {
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("what stands as it is") << u"run-1000_a.b/c\\d*e"_s << u"run-1000_a.b/c\\d*e"_s;
    QTest::newRow("Chinese and a space") << u"运行 dir"_s << u"%E8%BF%90%E8%A1%8C%20dir"_s;
    // Characters that separate an address's parts, or escape.
    QTest::newRow("separators and %") << u"a,b;c=d:e%f"_s << u"a%2Cb%3Bc%3Dd%3Ae%25f"_s;
    QTest::newRow("what URIs leave alone") << u"~user+x!'()"_s << u"%7Euser%2Bx%21%27%28%29"_s;
}

// Without DBUS_SESSION_BUS_ADDRESS the bus of the user's session is the
// socket "bus" in the runtime directory, as sd-bus and libdbus find it: its
// path stands in the address with every byte but [-0-9A-Za-z_/.\*] escaped.
void TestSdBusDownloadAgent::sessionBusOfTheUsersSession() {
    QFETCH(QString, runtime);
    QFETCH(QString, escaped);
    const QByteArray savedAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir parent;
    // A path of letters, digits, "-", "_" and "/", which stand as they are.
    QVERIFY(QRegularExpression(u"^[-0-9A-Za-z_/]+$"_s).match(parent.path()).hasMatch());
    const QString directory = parent.filePath(runtime);
    QVERIFY(QDir().mkpath(directory));
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("XDG_RUNTIME_DIR", directory.toUtf8());
    const QString none = platform::sessionBusAddress();
    QFile(directory + u"/bus"_s).open(QIODevice::WriteOnly);
    const QString found = platform::sessionBusAddress();
    qputenv("DBUS_SESSION_BUS_ADDRESS", savedAddress);
    qputenv("XDG_RUNTIME_DIR", savedRuntime);

    QCOMPARE(none, QString());
    QCOMPARE(found, u"unix:path="_s + parent.path() + u'/' + escaped + u"/bus"_s);
}

void TestSdBusDownloadAgent::handsEachListOverOnce() {
    FakeAgentOnBus fake;
    if (!fake.start(Setup::ActivatedAgent))
        return;

    const QString first = folder() + entry(u"a1"_s, u"一"_s);
    const QString second = folder();
    QVERIFY(handOff(fake.bus.address(), first).isDelivered());
    QVERIFY(handOff(fake.bus.address(), second).isDelivered());
    QCOMPARE(fake.received(), QStringList({first, second}));
}

void TestSdBusDownloadAgent::abandonEndsTheWait() {
    FakeAgentOnBus fake;
    fake.options.mode = FakeAgentOptions::Mode::Silent;
    if (!fake.start(Setup::RunningAgent))
        return;

    // The abandon comes from an event handled while the call waits, as a
    // window's would; were the wait blocking, the call would time out instead.
    const SdBusDownloadAgentFactory factory(callTimeout, fake.bus.address());
    const auto agent = factory.create();
    // A wait that goes on after the abandon lets a later event in, long before
    // the call's own time-out would end it.
    QTimer later;
    later.setSingleShot(true);
    bool keptWaiting = false;
    connect(&later, &QTimer::timeout, this, [&keptWaiting] { keptWaiting = true; });
    QTimer::singleShot(0, this, [&agent, &later] {
        agent->abandon();
        later.start(callTimeout / 4);
    });
    const AgentOutcome outcome = agent->downAllLink2(folder());
    QCOMPARE(outcome.status, AgentOutcome::Status::Abandoned);
    QVERIFY2(!keptWaiting, "the call kept waiting after it was abandoned");
}

void TestSdBusDownloadAgent::abandonedHandleSendsNothing() {
    FakeAgentOnBus fake;
    if (!fake.start(Setup::RunningAgent))
        return;

    const SdBusDownloadAgentFactory factory(callTimeout, fake.bus.address());
    const auto abandoned = factory.create();
    abandoned->abandon();
    QCOMPARE(abandoned->downAllLink2(u"abandoned"_s).status, AgentOutcome::Status::Abandoned);
    QVERIFY(factory.create()->downAllLink2(u"sent"_s).isDelivered());
    QCOMPARE(fake.received(), QStringList({u"sent"_s}));
}

void TestSdBusDownloadAgent::stoppedDaemonBoundsTheWait_data() {
    QTest::addColumn<bool>("afterTheListArrived");
    QTest::addColumn<bool>("abandoned");
    QTest::addColumn<AgentOutcome::Status>("status");
    QTest::addColumn<AgentFailureKind>("kind");
    QTest::addColumn<bool>("sent");

    using Status = AgentOutcome::Status;
    using Kind = AgentFailureKind;
    // Stopped before: the bus never took this program in, so nothing was
    // sent, and nothing arrives once the daemon goes on.
    QTest::newRow("stopped before, time-out")
        << false << false << Status::Failed << Kind::BusSilent << false;
    QTest::newRow("stopped before, abandoned")
        << false << true << Status::Abandoned << Kind::BusError << false;
    // Stopped once the agent had the list, which may then be with it.
    QTest::newRow("stopped after, time-out")
        << true << false << Status::Failed << Kind::NoAnswer << true;
    QTest::newRow("stopped after, abandoned")
        << true << true << Status::Abandoned << Kind::BusError << true;
}

// A bus daemon stopped (SIGSTOP) answers nothing and keeps its socket open:
// the time-out ends the wait, or abandon() does at once, and the outcome
// tells whether the list went out.
void TestSdBusDownloadAgent::stoppedDaemonBoundsTheWait() {
    QFETCH(bool, afterTheListArrived);
    QFETCH(bool, abandoned);
    QFETCH(AgentOutcome::Status, status);
    QFETCH(bool, sent);

    FakeAgentOnBus fake;
    fake.options.mode = FakeAgentOptions::Mode::Silent;
    if (!fake.start(Setup::RunningAgent))
        return;
    // Long enough for the list to arrive first; the abandoned cases would
    // wait it out, and fail, if abandon() did not end the wait.
    const auto timeout = abandoned ? callTimeout : std::chrono::milliseconds(3000);
    const SdBusDownloadAgentFactory factory(timeout, fake.bus.address());
    const auto agent = factory.create();
    const auto stop = [&] {
        fake.bus.pause();
        if (abandoned)
            QTimer::singleShot(100, this, [&agent] { agent->abandon(); });
    };
    WhenReceived whenReceived(fake, stop);
    if (!afterTheListArrived) {
        whenReceived.cancel();
        stop();
    }

    const AgentOutcome outcome = agent->downAllLink2(folder());
    QCOMPARE(outcome.status, status);
    QCOMPARE(outcome.listSent, sent);
    QCOMPARE(outcome.mayHaveArrived(), sent);
    if (status == AgentOutcome::Status::Failed) {
        QTEST(outcome.failure.kind, "kind");
        QCOMPARE(outcome.failure.waited, timeout);
    }
    fake.bus.resume();
    QTest::qWait(300);
    QCOMPARE(fake.received().size(), afterTheListArrived ? 1 : 0);
}

void TestSdBusDownloadAgent::releaseClosesTheConnection_data() {
    QTest::addColumn<FakeAgentOptions::Mode>("mode");
    QTest::addColumn<AgentOutcome::Status>("status");

    using Mode = FakeAgentOptions::Mode;
    QTest::newRow("after delivery") << Mode::Record << AgentOutcome::Status::Delivered;
    QTest::newRow("after a time-out") << Mode::Silent << AgentOutcome::Status::Failed;
}

// A hand-off's connection lives as long as its call: made by it, closed
// when it returns, whatever the outcome.
void TestSdBusDownloadAgent::releaseClosesTheConnection() {
    QFETCH(FakeAgentOptions::Mode, mode);
    QFETCH(AgentOutcome::Status, status);

    FakeAgentOnBus fake;
    fake.options.mode = mode;
    if (!fake.start(Setup::RunningAgent))
        return;
    const QString observerName = u"observer"_s;
    QDBusConnection observer = QDBusConnection::connectToBus(fake.bus.address(), observerName);
    const QStringList before = busNames(observer);

    const SdBusDownloadAgentFactory factory(300ms, fake.bus.address());
    const auto agent = factory.create();
    QCOMPARE(busNames(observer), before);
    qsizetype namesDuringTheCall = 0;
    WhenReceived whenReceived(fake, [&] { namesDuringTheCall = busNames(observer).size(); });
    QCOMPARE(agent->downAllLink2(folder()).status, status);
    if (mode == FakeAgentOptions::Mode::Silent)
        QCOMPARE(namesDuringTheCall, before.size() + 1);
    QTRY_COMPARE(busNames(observer), before);
    QDBusConnection::disconnectFromBus(observerName);
}

QTEST_GUILESS_MAIN(TestSdBusDownloadAgent)

#include "tst_sd_bus_download_agent.moc"
