// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <vector>

namespace testsupport {

/// How a fake agent answers DownAllLink2. Whatever the mode (but OtherSignature,
/// whose method the call never reaches), it first appends
/// the list it received to `recordFile` (when one is given).
struct FakeAgentOptions {
    enum class Mode {
        Record,         ///< answers, with `answer` when it is not empty
        Error,          ///< answers with the D-Bus error `errorName` and `errorMessage`
        Silent,         ///< never answers
        Exit,           ///< exits without answering
        OtherSignature, ///< an agent of another version: DownAllLink2 takes (si)
    };
    Mode mode = Mode::Record;
    QString recordFile;
    QString errorName = QStringLiteral("org.example.Agent.Failed");
    QString errorMessage;
    QString answer;
};

/// The fake agent's command line for `options`, without the program.
QStringList fakeAgentArguments(const FakeAgentOptions &options);

/// The lists a fake agent recorded in `recordFile`, in the order it got them;
/// none when the file does not exist.
QStringList receivedLists(const QString &recordFile);

/// A dbus-daemon of the test's own, never the user's bus, stopped with
/// everything started on it when this object goes. Every wait is bounded.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;
    ~PrivateSessionBus();

    /// A path in a directory that lives as long as this object.
    QString filePath(const QString &name) const;

    /// Makes a fake agent with `options` startable by D-Bus activation; call
    /// before start().
    void offerActivatableAgent(const FakeAgentOptions &options);
    /// Makes `program` with `arguments` the activatable owner of `name`; call
    /// before start().
    void offerService(const QString &name, const QString &program, const QStringList &arguments);

    /// Gives a service the bus starts `timeout` to take its name instead of
    /// the tests' 10 s; call before start().
    void limitServiceStart(std::chrono::milliseconds timeout);
    /// Makes the bus refuse every call to `name`; call before start().
    void denyCallsTo(const QString &name);
    /// Makes the bus answer every call that awaits a reply with
    /// LimitsExceeded, as one whose limit of pending replies is reached; call
    /// before start().
    void allowNoPendingReplies();
    /// Gives the bus dbus-daemon's own limit on a message's size (32 MiB)
    /// instead of the tests' larger one; call before start().
    void keepTheDefaultMessageLimit();
    /// Makes the bus listen on a socket in the abstract namespace instead of
    /// one in a directory; call before start().
    void listenOnAbstractSocket();

    /// Starts the daemon; on failure returns false and says why in `error`.
    bool start(QString *error);
    /// Stops the daemon, as a bus that goes away does.
    void stop();
    /// Stops the daemon's process where it stands (SIGSTOP): it keeps its
    /// sockets and answers nothing until resume(). The destructor resumes it.
    void pause();
    /// Lets a paused daemon go on (SIGCONT).
    void resume();
    /// The daemon's process id, once started.
    qint64 pid() const { return m_daemon.processId(); }
    /// The address to connect to, once started.
    QString address() const { return m_address; }

    /// Starts a fake agent on this bus and returns once it owns the agent's
    /// name; on failure returns false and says why in `error`.
    bool startAgent(const FakeAgentOptions &options, QString *error);

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
    QString m_denials;
    std::chrono::milliseconds m_serviceStartTimeout{10'000};
    bool m_noPendingReplies = false;
    bool m_defaultMessageLimit = false;
    bool m_abstractSocket = false;
    std::vector<std::unique_ptr<QProcess>> m_agents;
};

} // namespace testsupport
