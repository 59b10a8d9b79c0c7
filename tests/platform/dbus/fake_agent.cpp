// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// A stand-in for the service's download agent: owns its name on the bus it is
// given and answers DownAllLink2 the way its command line says, after appending
// each list it receives to a record file (UTF-8, each list ended by a NUL).

#include "fake_agent.h"

#include "download_agent_adaptor.h"
#include "download_agent_contract.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <utility>

using namespace Qt::StringLiterals;

// Turns command-line options into a behaviour, puts an object with one D-Bus method on the bus and
// runs an event loop until told to stop. main parses the options, attaches the adaptor, connects,
// registers the object and then the service name, and prints "ready" once calls can arrive. Each
// call goes to DownAllLink2, which records first and then picks its reply by mode. The exit status
// tells how it ended: 2 for a failed start, 3 for a lost bus, 4 for an expired lifetime and 0 for
// the exit mode.
FakeAgent::FakeAgent(FakeAgentBehaviour behaviour)
    : m_behaviour(std::move(behaviour)) {}

void FakeAgent::DownAllLink2(const QString &links) {
    // Recording comes before any reply, and the file is closed when record returns, so a caller
    // that has its answer can already read the list.
    record(links);
    // Without this QtDBus would send a reply of its own when the slot returns, and the silent and
    // exit modes would answer after all.
    setDelayedReply(true);
    if (m_behaviour.mode == u"record") {
        QDBusMessage reply = message().createReply();
        // With no answer configured the reply carries no arguments at all, rather than an empty
        // string.
        if (!m_behaviour.answer.isEmpty())
            reply << m_behaviour.answer;
        connection().send(reply);
    } else if (m_behaviour.mode == u"error") {
        connection().send(
            message().createErrorReply(m_behaviour.errorName, m_behaviour.errorMessage));
    } else if (m_behaviour.mode == u"exit") {
        // Leaves the call unanswered: the bus tells the caller when we are gone.
        QCoreApplication::exit(0);
    }
    // "silent": never answers.
}

// The additional int changes the method's D-Bus signature, so a call that passes a single string
// finds no match here and nothing is recorded.
void OtherVersionAgent::DownAllLink2(const QString & /*links*/, int /*priority*/) {}

void FakeAgent::record(const QString &links) const {
    if (m_behaviour.recordFile.isEmpty())
        return;
    QFile file(m_behaviour.recordFile);
    // Append keeps the lists of earlier calls. If the file cannot be opened the list is lost with
    // a note on stderr, but the call is still answered.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        std::fprintf(stderr, "fake agent: cannot write %s\n", qPrintable(file.fileName()));
        return;
    }
    file.write(links.toUtf8());
    // The explicit length writes the literal's terminating NUL; without it the text would count as
    // empty. Lists "a" and "b" give the bytes 61 00 62 00, and an empty list still leaves its NUL.
    file.write("", 1);
}

namespace {

QDBusConnection connectToBus(const QString &address) {
    // Started by activation, the bus that started us is in DBUS_STARTER_ADDRESS.
    const QString starter = qEnvironmentVariable("DBUS_STARTER_ADDRESS");
    // An address from the command line wins over the starter's, and the session bus is the last
    // resort.
    if (!address.isEmpty())
        return QDBusConnection::connectToBus(address, u"fake-agent"_s);
    if (!starter.isEmpty())
        return QDBusConnection::connectToBus(starter, u"fake-agent"_s);
    return QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"fake-agent"_s);
}

FakeAgentBehaviour parse(const QCoreApplication &app, QString *bus, int *lifetimeMs) {
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Stand-in download agent for tests"_s);
    parser.addHelpOption();
    const QCommandLineOption mode(u"mode"_s, u"record, error, silent, exit or other-signature"_s,
                                  u"mode"_s, u"record"_s);
    const QCommandLineOption record(u"record"_s, u"File that gets every list"_s, u"file"_s);
    const QCommandLineOption errorName(u"error-name"_s, u"Error name (mode error)"_s, u"name"_s,
                                       u"org.example.Agent.Failed"_s);
    const QCommandLineOption errorMessage(u"error-message"_s, u"Error message (mode error)"_s,
                                          u"text"_s);
    const QCommandLineOption answer(u"answer"_s, u"A string to answer with (mode record)"_s,
                                    u"text"_s);
    const QCommandLineOption address(u"bus"_s, u"Bus address"_s, u"address"_s);
    const QCommandLineOption lifetime(u"lifetime"_s, u"Milliseconds before giving up"_s, u"ms"_s,
                                      u"60000"_s);
    parser.addOptions({mode, record, errorName, errorMessage, answer, address, lifetime});
    // Ends the process itself on --help or an unknown option, so the lines below see only options
    // that parsed.
    parser.process(app);
    *bus = parser.value(address);
    *lifetimeMs = parser.value(lifetime).toInt();
    // The values are matched by position and all five are strings, so a swapped pair would still
    // compile; keep the order of FakeAgentBehaviour's fields.
    return {parser.value(mode), parser.value(record), parser.value(errorName),
            parser.value(errorMessage), parser.value(answer)};
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QString address;
    int lifetimeMs = 0;
    FakeAgent agent(parse(app, &address, &lifetimeMs));
    // The agent owns the adaptor as its QObject parent and deletes it. It has to exist before the
    // agent is registered, since registerObject's default options export adaptors and not the
    // agent's own slots.
    new DownloadAgentAdaptor(&agent);

    QDBusConnection bus = connectToBus(address);
    if (!bus.isConnected()) {
        std::fprintf(stderr, "fake agent: no bus: %s\n", qPrintable(bus.lastError().message()));
        return 2;
    }
    // Registration does not take ownership, so this lives in main's scope and outlasts the event
    // loop, whether or not the mode uses it.
    OtherVersionAgent otherVersion;
    const bool registered =
        agent.mode() == u"other-signature"
            ? bus.registerObject(download_agent_contract::path.toString(),
                                 download_agent_contract::interface.toString(), &otherVersion,
                                 QDBusConnection::ExportAllSlots)
            : bus.registerObject(download_agent_contract::path.toString(), &agent);
    // The object is registered before the name, because callers may send as soon as the name has
    // an owner.
    if (!registered || !bus.registerService(download_agent_contract::service.toString())) {
        std::fprintf(stderr, "fake agent: cannot own the name: %s\n",
                     qPrintable(bus.lastError().message()));
        return 2;
    }

    // Never outlive the test: stop when the bus goes away or the lifetime ends.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&bus] {
        if (!bus.isConnected())
            QCoreApplication::exit(3);
    });
    watch.start(100);
    QTimer::singleShot(lifetimeMs, &app, [] { QCoreApplication::exit(4); });

    std::fputs("ready\n", stdout);
    // Output to a pipe is buffered, so without the flush a parent waiting for "ready" would not
    // see it while the loop runs.
    std::fflush(stdout);
    const int status = app.exec();
    QDBusConnection::disconnectFromBus(bus.name());
    return status;
}
