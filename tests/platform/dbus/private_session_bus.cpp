// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "private_session_bus.h"

#include "download_agent_contract.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>

#include <csignal>

using namespace Qt::StringLiterals;

namespace testsupport {

namespace {

// Runs a private dbus-daemon and fake agents as child processes for the tests. What is set before
// start() collects in members and in the temporary directory, and start() fills it into the
// configuration template and launches the daemon. The address the daemon prints is kept in
// m_address, which startAgent() passes on, so start() has to succeed first. Both kinds of child
// announce themselves with one line on standard output, read by readLine(), and end through
// stopProcess().
constexpr int startWaitMs = 10'000;
constexpr int stopWaitMs = 5'000;

QString modeName(FakeAgentOptions::Mode mode) {
    switch (mode) {
    case FakeAgentOptions::Mode::Record:
        return u"record"_s;
    case FakeAgentOptions::Mode::Error:
        return u"error"_s;
    case FakeAgentOptions::Mode::Silent:
        return u"silent"_s;
    case FakeAgentOptions::Mode::Exit:
        return u"exit"_s;
    case FakeAgentOptions::Mode::OtherSignature:
        return u"other-signature"_s;
    }
    return {};
}

// Exec lines of .service files are split like a shell command line.
QString shellQuoted(const QString &word) {
    // Inside single quotes only a quote itself needs care: it closes the string, adds an escaped
    // quote and opens it again, so it's becomes 'it'\''s'.
    QString quoted = word;
    quoted.replace(u'\'', u"'\\''"_s);
    return u'\'' + quoted + u'\'';
}

// Reads one line from `process`, waiting at most the start-up time.
QByteArray readLine(QProcess &process) {
    const QDeadlineTimer deadline(startWaitMs);
    while (!process.canReadLine()) {
        // Output can arrive without its newline yet, so the loop waits again, but only for what is
        // left of the 10 s. A process that exits or stays quiet gives an empty array, which
        // callers take as failure.
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime())))
            return {};
    }
    return process.readLine().trimmed();
}

// Can take up to 10 s: 5 s for the process to end by itself, then 5 s after the kill. A process
// that is not running is left alone, so repeated calls do no harm.
void stopProcess(QProcess &process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(stopWaitMs)) {
        process.kill();
        process.waitForFinished(stopWaitMs);
    }
}

} // namespace

QStringList fakeAgentArguments(const FakeAgentOptions &options) {
    QStringList arguments{u"--mode"_s, modeName(options.mode)};
    if (!options.recordFile.isEmpty())
        arguments << u"--record"_s << options.recordFile;
    if (options.mode == FakeAgentOptions::Mode::Error)
        arguments << u"--error-name"_s << options.errorName << u"--error-message"_s
                  << options.errorMessage;
    if (!options.answer.isEmpty())
        arguments << u"--answer"_s << options.answer;
    return arguments;
}

QStringList receivedLists(const QString &recordFile) {
    QFile file(recordFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lists;
    // A NUL ends each list, so "a\0b\0" splits into "a", "b" and an empty piece. An empty file
    // also splits into one empty piece, and so yields no lists once that is dropped.
    for (const QByteArray &list : file.readAll().split('\0'))
        lists << QString::fromUtf8(list);
    lists.removeLast(); // after the last NUL
    return lists;
}

PrivateSessionBus::PrivateSessionBus() {
    QDir(m_dir.path()).mkdir(u"services"_s);
    QDir(m_dir.path()).mkdir(u"socket"_s);
}

// Agents are stopped while their bus still runs, then the daemon. m_dir is declared first and so
// destroyed last, after the processes that use its files have been stopped.
PrivateSessionBus::~PrivateSessionBus() {
    // A paused daemon would not hear the terminate.
    resume();
    for (const auto &agent : m_agents)
        stopProcess(*agent);
    stopProcess(m_daemon);
}

QString PrivateSessionBus::filePath(const QString &name) const {
    return m_dir.filePath(name);
}

void PrivateSessionBus::offerActivatableAgent(const FakeAgentOptions &options) {
    offerService(download_agent_contract::service.toString(), QStringLiteral(PINDREL_FAKE_AGENT),
                 fakeAgentArguments(options));
}

void PrivateSessionBus::offerService(const QString &name, const QString &program,
                                     const QStringList &arguments) {
    QString exec = shellQuoted(program);
    for (const QString &argument : arguments)
        exec += u' ' + shellQuoted(argument);
    QFile file(m_dir.filePath(u"services/"_s + name + u".service"_s));
    if (file.open(QIODevice::WriteOnly))
        file.write((u"[D-BUS Service]\nName="_s + name + u"\nExec="_s + exec + u'\n').toUtf8());
}

void PrivateSessionBus::denyCallsTo(const QString &name) {
    // Rules add up, one for each call, and take effect only when start() writes them into the
    // configuration.
    m_denials += u"\n    <deny send_destination=\""_s + name + u"\"/>"_s;
}

void PrivateSessionBus::limitServiceStart(std::chrono::milliseconds timeout) {
    m_serviceStartTimeout = timeout;
}

void PrivateSessionBus::allowNoPendingReplies() {
    m_noPendingReplies = true;
}

void PrivateSessionBus::keepTheDefaultMessageLimit() {
    m_defaultMessageLimit = true;
}

void PrivateSessionBus::listenOnAbstractSocket() {
    m_abstractSocket = true;
}

// Does not resume a paused daemon: SIGTERM stays pending there, so the stop takes the full 5 s and
// ends with the kill.
void PrivateSessionBus::stop() {
    stopProcess(m_daemon);
}

void PrivateSessionBus::pause() {
    // Without a running daemon processId() is 0, and kill() with 0 would signal the test's own
    // process group.
    if (m_daemon.state() == QProcess::Running)
        ::kill(pid_t(m_daemon.processId()), SIGSTOP);
}

void PrivateSessionBus::resume() {
    if (m_daemon.state() == QProcess::Running)
        ::kill(pid_t(m_daemon.processId()), SIGCONT);
}

bool PrivateSessionBus::start(QString *error) {
    QFile source(QStringLiteral(PINDREL_SESSION_BUS_CONFIG));
    QFile config(m_dir.filePath(u"session.conf"_s));
    if (!m_dir.isValid() || !source.open(QIODevice::ReadOnly) ||
        !config.open(QIODevice::WriteOnly)) {
        *error = u"cannot write the bus configuration"_s;
        return false;
    }
    QByteArray text = source.readAll();
    // The directory's path is unique, and so names an abstract socket too.
    const QByteArray socketDir = m_dir.filePath(u"socket"_s).toUtf8();
    const QByteArray listen = (m_abstractSocket ? "unix:abstract=" : "unix:dir=") + socketDir;
    text.replace("@LISTEN@", listen);
    text.replace("@SERVICE_DIR@", m_dir.filePath(u"services"_s).toUtf8());
    text.replace("@DENIALS@", m_denials.toUtf8());
    text.replace("@SERVICE_START_TIMEOUT@", QByteArray::number(m_serviceStartTimeout.count()));
    text.replace("@MAX_REPLIES@", m_noPendingReplies ? "0" : "50000");
    // dbus-daemon's own limit is 32 MiB; the tests' allows lists of any size.
    text.replace("@MAX_MESSAGE_SIZE@", m_defaultMessageLimit ? "33554432" : "1000000000");
    config.write(text);
    // Closing flushes the buffered text, so the daemon finds the whole configuration when it reads
    // it.
    config.close();

    // Errors go to the test's own stderr, which leaves stdout to the address line. With --nofork
    // the daemon stays the child that m_daemon can signal and wait for.
    m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_daemon.start(u"dbus-daemon"_s,
                   {u"--config-file="_s + config.fileName(), u"--nofork"_s, u"--print-address"_s});
    m_address = QString::fromUtf8(readLine(m_daemon));
    if (m_address.isEmpty()) {
        *error = u"dbus-daemon did not start: "_s + m_daemon.errorString();
        stopProcess(m_daemon);
        return false;
    }
    return true;
}

bool PrivateSessionBus::startAgent(const FakeAgentOptions &options, QString *error) {
    // The process stays in m_agents even when the start fails; the destructor then finds it
    // stopped and passes over it.
    auto &agent = m_agents.emplace_back(std::make_unique<QProcess>());
    agent->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent->start(QStringLiteral(PINDREL_FAKE_AGENT), fakeAgentArguments(options)
                                                         << u"--bus"_s << m_address);
    if (readLine(*agent) != "ready") {
        *error = u"the fake agent did not take its name: "_s + agent->errorString();
        stopProcess(*agent);
        return false;
    }
    return true;
}

} // namespace testsupport
