// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fakes/recording_messages.h"
#include "fixtures/http_fixture_server.h"
#include "main_window/app_setup.h"
#include "main_window/application.h"
#include "platform/message_box.h"
#include "platform/widgets/qt_message_box.h"
#include "private_session_bus.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

/// Pages of the service as the fixture server gives them.
namespace pages {
/// A file page with `name` as the file's name.
QByteArray named(const QString &name);
/// A file page that says the share is banned.
QByteArray banned();
} // namespace pages

/// The link address of `code`, as the tests' settings build it.
QString linkOf(const QString &code);
/// The folder address that opens every list, for a server at `root`.
QString folderOf(const QString &root);

/// The program's window as main() builds it, with the real clipboard, HTTP
/// client, progress dialog and D-Bus hand-off, against a fixture server on
/// 127.0.0.1 and a private session bus; its boxes are recorded.
class RealWindow {
public:
    /// The window over `pageRoot`, handing lists over on `bus`.
    RealWindow(const QString &pageRoot, const main_window::AgentBus &bus);

    RecordingMessages messages;
    main_window::Application application;
    main_window::Form1 &form;
    main_window::Form1Wiring &wiring;

    /// Text1 and Text2 as Filter leaves them for `codes`, with Add enabled.
    void setCodes(const QStringList &codes);
    /// Clicks "添加" as the user does; returns once the run has ended.
    void clickAdd();
    /// The progress dialog, shown or not.
    platform::BatchProgressDialog &dialog() { return application.progressDialog(); }
};

/// A fixture server, a private bus with a fake agent, and the window over them.
class Rig {
public:
    /// Starts the server and the bus; an agent with `agent` unless it is none.
    /// Says why in `error` and returns false when anything fails.
    bool start(std::optional<testsupport::FakeAgentOptions> agent, QString *error,
               std::chrono::milliseconds agentTimeout = std::chrono::seconds(20));

    /// The lists the agent received so far.
    QStringList receivedLists() const;
    /// The paths the server was asked for, in order.
    QStringList requestedPaths() const;

    fixtures::HttpFixtureServer server;
    /// Set up before start() for a bus of other rules (see PrivateSessionBus).
    testsupport::PrivateSessionBus bus;
    QString recordFile;
    std::unique_ptr<RealWindow> window;
    /// Set before start(): where the window looks for the bus instead of the
    /// rig's, and the largest message it sends.
    std::optional<QString> windowBusAddress;
    qint64 maxMessageSize = platform::defaultMaxMessageSize;
};

/// Runs `action` once, from the event loop of whatever waits, as soon as
/// `condition` holds: the way to act while a run of Add is in progress. Gives
/// up when it is destroyed.
class WhenReady {
public:
    WhenReady(std::function<bool()> condition, std::function<void()> action);

    /// Whether the action has run.
    bool done() const { return m_done; }

private:
    QTimer m_poll;
    std::function<bool()> m_condition;
    std::function<void()> m_action;
    bool m_done = false;
};

/// Whether the progress dialog is up and modal over the window.
bool progressIsUp(RealWindow &window);

/// The main of a test class that drives the program's window: the offscreen
/// platform unless QT_QPA_PLATFORM asks for another, and start-up as the
/// program's own, Qt's Chinese texts included.
#define PINDREL_PROGRAM_TEST_MAIN(TestObject)                                                      \
    int main(int argc, char **argv) {                                                              \
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                        \
            qputenv("QT_QPA_PLATFORM", "offscreen");                                               \
        QApplication app(argc, argv);                                                              \
        main_window::startUp(app);                                                                 \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
