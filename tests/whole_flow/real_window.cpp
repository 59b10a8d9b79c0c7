// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "real_window.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QWidget>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace pages {

// Sets up the program for a test: a fixture server for the pages, a bus with or without a fake
// agent, and the window over both. Rig::start() brings them up in that order; a test then fills in
// codes, clicks Add and reads back the requested paths and received lists.
QByteArray named(const QString &name) {
    return "<html><body><span class=\"file-name\">" + name.toUtf8() + "</span></body></html>";
}

QByteArray banned() {
    return u"<html><body><p>资源已被封禁</p></body></html>"_s.toUtf8();
}

} // namespace pages

QString linkOf(const QString &code) {
    return u"http://down.pindrel.invalid/file/"_s + code;
}

QString folderOf(const QString &root) {
    return root + u"/folder/f0123456789"_s;
}

namespace {

// The addresses linkOf() and folderOf() build, over the server at `pageRoot`;
// a page time-out long enough that only a cancel or the end of a test ends a
// silent page.
lookup::ServiceSettings settingsOver(const QString &pageRoot) {
    return {.pageRoot = pageRoot,
            .linkRoot = u"http://down.pindrel.invalid"_s,
            .folderCode = u"f0123456789"_s,
            .pageTimeout = 15s};
}

} // namespace

RealWindow::RealWindow(const QString &pageRoot, const main_window::AgentBus &bus)
    : application(settingsOver(pageRoot), bus, &messages)
    , form(application.form())
    , wiring(application.wiring()) {
    messages.showOver(&form);
    form.show();
    form.activateWindow();
}

void RealWindow::setCodes(const QStringList &codes) {
    wiring.view().setInputText(codes.join(u"\r\n"_s));
    wiring.view().setCountText(QString::number(codes.size()));
    wiring.view().setAddEnabled(true);
}

void RealWindow::clickAdd() {
    // The click is handled before mouseClick() returns, so a modal loop opened by it keeps this
    // call waiting; a WhenReady made beforehand can act meanwhile.
    QTest::mouseClick(form.command2(), Qt::LeftButton);
}

bool Rig::start(std::optional<testsupport::FakeAgentOptions> agent, QString *error,
                std::chrono::milliseconds agentTimeout) {
    if (!server.listen()) {
        *error = u"the fixture server did not start"_s;
        return false;
    }
    recordFile = bus.filePath(u"record"_s);
    if (!bus.start(error))
        return false;
    if (agent) {
        // Replaces any file the caller chose, so that receivedLists() reads what this agent
        // records.
        agent->recordFile = recordFile;
        if (!bus.startAgent(*agent, error))
            return false;
    }
    // Comes last because it needs the server's root and the bus address; a failure above makes no
    // window. windowBusAddress, when set, takes the place of this bus's address for the window
    // only.
    window = std::make_unique<RealWindow>(
        server.root(), main_window::AgentBus{.address = windowBusAddress.value_or(bus.address()),
                                             .timeout = agentTimeout,
                                             .maxMessageSize = maxMessageSize});
    return true;
}

QStringList Rig::receivedLists() const {
    return testsupport::receivedLists(recordFile);
}

QStringList Rig::requestedPaths() const {
    QStringList paths;
    for (const fixtures::RecordedRequest &request : server.requests())
        paths.append(QString::fromUtf8(request.target));
    return paths;
}

WhenReady::WhenReady(std::function<bool()> condition, std::function<void()> action)
    : m_condition(std::move(condition))
    , m_action(std::move(action)) {
    m_poll.setInterval(10ms);
    QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
        if (m_done || !m_condition())
            return;
        // Set before the action, which may run an event loop of its own: the timer would otherwise
        // fire there and start the action again.
        m_done = true;
        m_poll.stop();
        m_action();
    });
    m_poll.start();
}

bool progressIsUp(RealWindow &window) {
    // A modal box opened over the dialog becomes the active one, so this is then false although
    // the dialog is still visible.
    return window.dialog().isVisible() && QApplication::activeModalWidget() == &window.dialog();
}
