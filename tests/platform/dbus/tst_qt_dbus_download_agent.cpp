// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "download_agent_contract.h"
#include "platform/dbus/qt_dbus_download_agent.h"
#include "private_session_bus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMetaEnum>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using platform::AgentFailureKind;
using platform::AgentOutcome;
using platform::QtDBusDownloadAgentFactory;
using testsupport::FakeAgentOptions;
using testsupport::PrivateSessionBus;

namespace {

// Long enough for an agent built with sanitizers to start by activation; only
// the cases about an agent that never answers wait it out.
constexpr auto callTimeout = 20s;

enum class Setup {
    NoAgent,          ///< nothing owns the name and nothing can start
    RunningAgent,     ///< a fake agent already owns the name
    ActivatedAgent,   ///< a fake agent is started by the bus on the call
    BrokenActivation, ///< the .service file names a program that is not there
    DeniedAgent,      ///< a fake agent owns the name, and the bus lets no one call it
    VanishingBus,     ///< a fake agent owns the name, and the bus stops during the call
    NoBus             ///< nothing listens at the bus address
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
        if (setup == Setup::NoBus)
            return;
        if (setup == Setup::ActivatedAgent)
            bus.offerActivatableAgent(options);
        if (setup == Setup::BrokenActivation)
            bus.offerService(download_agent_contract::service.toString(),
                             bus.filePath(u"no-such-agent"_s), {});
        if (setup == Setup::DeniedAgent)
            bus.denyCallsTo(download_agent_contract::service.toString());
        QVERIFY2(bus.start(&error), qPrintable(error));
        if (setup == Setup::RunningAgent || setup == Setup::DeniedAgent ||
            setup == Setup::VanishingBus)
            QVERIFY2(bus.startAgent(options, &error), qPrintable(error));
    }
};

QString addressOf(const PrivateSessionBus &bus, Setup setup) {
    return setup == Setup::NoBus ? u"unix:path="_s + bus.filePath(u"no-such-socket"_s)
                                 : bus.address();
}

AgentOutcome handOff(const QString &address, const QString &links,
                     std::chrono::milliseconds timeout = callTimeout) {
    const QtDBusDownloadAgentFactory factory(timeout, address);
    return factory.create()->downAllLink2(links);
}

QStringList busNames(const QDBusConnection &observer) {
    QStringList names = observer.interface()->registeredServiceNames().value();
    names.sort();
    return names;
}

} // namespace

class TestQtDBusDownloadAgent : public QObject {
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
    void usesTheSessionBusByDefault();
    void handsEachListOverOnce();
    void abandonEndsTheWait();
    void abandonedHandleSendsNothing();
    void releaseClosesTheConnection_data();
    void releaseClosesTheConnection();
};

void TestQtDBusDownloadAgent::delivers_data() {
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
    // D-Bus carries UTF-8 only: a lone surrogate goes as "?", the rest intact.
    QTest::newRow("lone surrogate in a name")
        << Setup::RunningAgent << QString() << folder() + entry(u"z7"_s, u"a\xD800"_s + u"b"_s)
        << folder() + entry(u"z7"_s, u"a?b"_s);
}

void TestQtDBusDownloadAgent::delivers() {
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

void TestQtDBusDownloadAgent::reportsFailures_data() {
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<FakeAgentOptions::Mode>("mode");
    QTest::addColumn<QString>("errorMessage");
    QTest::addColumn<int>("timeoutMs");
    QTest::addColumn<AgentFailureKind>("kind");
    // The error's name; one ending in "*" only has to start with the rest.
    QTest::addColumn<QString>("errorName");
    QTest::addColumn<int>("calls");

    using Mode = FakeAgentOptions::Mode;
    using Kind = AgentFailureKind;
    const int wait = int(std::chrono::milliseconds(callTimeout).count());
    const QString agentError = FakeAgentOptions().errorName;

    QTest::newRow("not on the bus")
        << Setup::NoAgent << Mode::Record << QString() << wait << Kind::NotRunning
        << u"org.freedesktop.DBus.Error.ServiceUnknown"_s << 0;
    QTest::newRow("no bus at the address") << Setup::NoBus << Mode::Record << QString() << wait
                                           << Kind::NoBus << u"org.freedesktop.DBus.Error.*"_s << 0;
    QTest::newRow("activation fails")
        << Setup::BrokenActivation << Mode::Record << QString() << wait << Kind::NotStartable
        << u"org.freedesktop.DBus.Error.Spawn.*"_s << 0;
    QTest::newRow("calls to the agent denied")
        << Setup::DeniedAgent << Mode::Record << QString() << wait << Kind::AccessDenied
        << u"org.freedesktop.DBus.Error.AccessDenied"_s << 0;
    QTest::newRow("error with a message") << Setup::RunningAgent << Mode::Error << u"磁盘空间不足"_s
                                          << wait << Kind::AgentError << agentError << 1;
    QTest::newRow("error without a message") << Setup::RunningAgent << Mode::Error << QString()
                                             << wait << Kind::AgentError << agentError << 1;
    QTest::newRow("activated agent answers with an error")
        << Setup::ActivatedAgent << Mode::Error << u"busy"_s << wait << Kind::AgentError
        << agentError << 1;
    QTest::newRow("never answers")
        << Setup::RunningAgent << Mode::Silent << QString() << 300 << Kind::NoAnswer
        << u"org.freedesktop.DBus.Error.NoReply"_s << 1;
    // The bus answers for an agent that is gone at once, long before the time-out.
    QTest::newRow("exits during the call")
        << Setup::RunningAgent << Mode::Exit << QString() << wait << Kind::Left
        << u"org.freedesktop.DBus.Error.NoReply"_s << 1;
    QTest::newRow("the bus goes away during the call")
        << Setup::VanishingBus << Mode::Silent << QString() << wait << Kind::BusLost
        << u"org.freedesktop.DBus.Error.Disconnected"_s << 1;
}

// Each failure comes with its kind and the error as D-Bus gave it, from
// which the hand-off words its box.
void TestQtDBusDownloadAgent::reportsFailures() {
    QFETCH(Setup, setup);
    QFETCH(FakeAgentOptions::Mode, mode);
    QFETCH(QString, errorMessage);
    QFETCH(int, timeoutMs);
    QFETCH(QString, errorName);
    QFETCH(int, calls);

    FakeAgentOnBus fake;
    fake.options.mode = mode;
    fake.options.errorMessage = errorMessage;
    if (!fake.start(setup))
        return;
    if (setup == Setup::VanishingBus)
        QTimer::singleShot(200, this, [&fake] { fake.bus.stop(); });

    const AgentOutcome outcome =
        handOff(addressOf(fake.bus, setup), folder() + entry(u"a1"_s, u"n"_s),
                std::chrono::milliseconds(timeoutMs));
    QCOMPARE(outcome.status, AgentOutcome::Status::Failed);
    const platform::AgentFailure &failure = outcome.failure;
    QTEST(failure.kind, "kind");
    if (errorName.endsWith(u'*'))
        QVERIFY2(failure.errorName.startsWith(errorName.chopped(1)), qPrintable(failure.errorName));
    else
        QCOMPARE(failure.errorName, errorName);
    if (mode == FakeAgentOptions::Mode::Error)
        QCOMPARE(failure.errorMessage, errorMessage);
    if (failure.kind == AgentFailureKind::NoAnswer)
        QCOMPARE(failure.waited, std::chrono::milliseconds(timeoutMs));
    // A failed call is not tried again.
    QCOMPARE(fake.received().size(), calls);
}

void TestQtDBusDownloadAgent::errorsHaveTheirKind_data() {
    QTest::addColumn<QDBusError::ErrorType>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<AgentFailureKind>("kind");

    using Kind = AgentFailureKind;
    const auto row = [](QDBusError::ErrorType type, Kind kind) {
        QTest::addRow("%s", QMetaEnum::fromType<QDBusError::ErrorType>().valueToKey(type))
            << type << QDBusError::errorString(type) << kind;
    };
    row(QDBusError::ServiceUnknown, Kind::NotRunning);
    row(QDBusError::NoReply, Kind::NoAnswer);
    row(QDBusError::Timeout, Kind::NoAnswer);
    row(QDBusError::TimedOut, Kind::NoAnswer);
    row(QDBusError::Disconnected, Kind::BusLost);
    row(QDBusError::AccessDenied, Kind::AccessDenied);
    row(QDBusError::LimitsExceeded, Kind::ListTooLarge);
    row(QDBusError::NoServer, Kind::NoBus);
    row(QDBusError::UnknownMethod, Kind::NotUnderstood);
    row(QDBusError::InvalidArgs, Kind::NotUnderstood);
    row(QDBusError::Failed, Kind::AgentError);
    row(QDBusError::NoMemory, Kind::BusError);
    // Names that Qt has no type for.
    const auto named = [](const char *rowName, const QString &name, Kind kind) {
        QTest::newRow(rowName) << QDBusError::Other << name << kind;
    };
    named("no owner", u"org.freedesktop.DBus.Error.NameHasNoOwner"_s, Kind::NotRunning);
    named("could not be started", u"org.freedesktop.DBus.Error.Spawn.ExecFailed"_s,
          Kind::NotStartable);
    named("not authenticated", u"org.freedesktop.DBus.Error.AuthFailed"_s, Kind::AccessDenied);
    named("another error of the bus", u"org.freedesktop.DBus.Error.FileNotFound"_s, Kind::BusError);
    named("the agent's own", u"com.example.Agent.DiskFull"_s, Kind::AgentError);
}

void TestQtDBusDownloadAgent::errorsHaveTheirKind() {
    QFETCH(QDBusError::ErrorType, type);
    QFETCH(QString, name);
    QTEST(platform::agentFailureKindOf(type, name), "kind");
}

void TestQtDBusDownloadAgent::sendsNoListPastOneMessage_data() {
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
void TestQtDBusDownloadAgent::sendsNoListPastOneMessage() {
    QFETCH(qint64, limit);
    QFETCH(QString, links);
    QFETCH(bool, refused);
    QFETCH(qint64, size);
    FakeAgentOnBus fake;
    if (!fake.start(Setup::RunningAgent))
        return;

    const QtDBusDownloadAgentFactory factory(callTimeout, fake.bus.address(), limit);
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

void TestQtDBusDownloadAgent::usesTheSessionBusByDefault() {
    FakeAgentOnBus fake;
    if (!fake.start(Setup::RunningAgent))
        return;

    // The session bus's address is read once per process, at its first use,
    // which is here: no other case goes through the session bus.
    const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", fake.bus.address().toUtf8());
    const AgentOutcome outcome =
        QtDBusDownloadAgentFactory(callTimeout).create()->downAllLink2(folder());
    qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
    QCOMPARE(outcome.status, AgentOutcome::Status::Delivered);
    QCOMPARE(fake.received(), QStringList{folder()});
}

void TestQtDBusDownloadAgent::handsEachListOverOnce() {
    FakeAgentOnBus fake;
    if (!fake.start(Setup::ActivatedAgent))
        return;

    const QString first = folder() + entry(u"a1"_s, u"一"_s);
    const QString second = folder();
    QVERIFY(handOff(fake.bus.address(), first).isDelivered());
    QVERIFY(handOff(fake.bus.address(), second).isDelivered());
    QCOMPARE(fake.received(), QStringList({first, second}));
}

void TestQtDBusDownloadAgent::abandonEndsTheWait() {
    FakeAgentOnBus fake;
    fake.options.mode = FakeAgentOptions::Mode::Silent;
    if (!fake.start(Setup::RunningAgent))
        return;

    // The abandon comes from an event handled while the call waits, as a
    // window's would; were the wait blocking, the call would time out instead.
    const QtDBusDownloadAgentFactory factory(callTimeout, fake.bus.address());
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

void TestQtDBusDownloadAgent::abandonedHandleSendsNothing() {
    FakeAgentOnBus fake;
    if (!fake.start(Setup::RunningAgent))
        return;

    const QtDBusDownloadAgentFactory factory(callTimeout, fake.bus.address());
    const auto abandoned = factory.create();
    abandoned->abandon();
    QCOMPARE(abandoned->downAllLink2(u"abandoned"_s).status, AgentOutcome::Status::Abandoned);
    QVERIFY(factory.create()->downAllLink2(u"sent"_s).isDelivered());
    QCOMPARE(fake.received(), QStringList({u"sent"_s}));
}

void TestQtDBusDownloadAgent::releaseClosesTheConnection_data() {
    QTest::addColumn<FakeAgentOptions::Mode>("mode");
    QTest::addColumn<bool>("call");
    QTest::addColumn<AgentOutcome::Status>("status");

    using Mode = FakeAgentOptions::Mode;
    QTest::newRow("after delivery") << Mode::Record << true << AgentOutcome::Status::Delivered;
    QTest::newRow("after a time-out") << Mode::Silent << true << AgentOutcome::Status::Failed;
    QTest::newRow("without a call") << Mode::Record << false << AgentOutcome::Status::Failed;
}

void TestQtDBusDownloadAgent::releaseClosesTheConnection() {
    QFETCH(FakeAgentOptions::Mode, mode);
    QFETCH(bool, call);
    QFETCH(AgentOutcome::Status, status);

    FakeAgentOnBus fake;
    fake.options.mode = mode;
    if (!fake.start(Setup::RunningAgent))
        return;
    const QString observerName = u"observer"_s;
    QDBusConnection observer = QDBusConnection::connectToBus(fake.bus.address(), observerName);
    const QStringList before = busNames(observer);

    {
        const QtDBusDownloadAgentFactory factory(300ms, fake.bus.address());
        const auto agent = factory.create();
        QCOMPARE(busNames(observer).size(), before.size() + 1);
        if (call)
            QCOMPARE(agent->downAllLink2(folder()).status, status);
    }
    QTRY_COMPARE(busNames(observer), before);
    QDBusConnection::disconnectFromBus(observerName);
}

QTEST_GUILESS_MAIN(TestQtDBusDownloadAgent)

#include "tst_qt_dbus_download_agent.moc"
