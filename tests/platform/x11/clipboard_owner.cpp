// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "clipboard_owner.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

// Asks the X server, over a connection opened for this one question, which window owns CLIPBOARD,
// and runs a program until that answer changes. The constructor notes the owner, starts the
// program, feeds it the data and polls for a new owner; the destructor kills it and polls until
// its window owns the clipboard no more. A failed connection or reply gives 0, just as no owner
// does.
std::uint32_t clipboardOwner(const QByteArray &display) {
    // xcb_connect never returns null: a failed connection comes back in an error state and must
    // still be disconnected below.
    xcb_connection_t *connection =
        xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    std::uint32_t owner = 0;
    if (xcb_connection_has_error(connection) == 0) {
        const auto atomCookie = xcb_intern_atom(connection, 0, 9, "CLIPBOARD");
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
        if (atom) {
            const auto ownerCookie = xcb_get_selection_owner(connection, atom->atom);
            const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
                xcb_get_selection_owner_reply(connection, ownerCookie, nullptr), &std::free);
            owner = reply ? reply->owner : 0;
        }
    }
    xcb_disconnect(connection);
    return owner;
}

QStringList ClipboardOwner::xclip(const QByteArray &target) {
    // -quiet keeps it in the foreground, where it can be killed.
    return {u"xclip"_s,     u"-quiet"_s, u"-selection"_s,
            u"clipboard"_s, u"-t"_s,     QString::fromLatin1(target),
            u"-i"_s};
}

QStringList ClipboardOwner::scripted(const QStringList &options) {
    return QStringList{u"/usr/bin/python3"_s, QStringLiteral(PINDREL_SELECTION_OWNER)} + options;
}

ClipboardOwner::ClipboardOwner(const QStringList &command, const QByteArray &data,
                               const QByteArray &display)
    : m_display(display) {
    // An earlier owner must not pass for the new program, so the loop below takes only a non-zero
    // window that differs from this one.
    const std::uint32_t before = clipboardOwner(display);
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DISPLAY"_s, QString::fromLatin1(display));
        m_process.setProcessEnvironment(environment);
    }
    m_process.start(command.first(), command.sliced(1));
    m_process.waitForStarted();
    m_process.write(data);
    // The program sees the end of its input only once this channel is closed.
    m_process.closeWriteChannel();
    const QDeadlineTimer patience(10'000);
    // A program that exits early ends the wait at once and leaves m_window at 0.
    while (!patience.hasExpired() && isRunning()) {
        const std::uint32_t owner = clipboardOwner(display);
        if (owner != 0 && owner != before) {
            m_window = owner;
            return;
        }
        QTest::qWait(20);
    }
}

ClipboardOwner::~ClipboardOwner() {
    resume();
    m_process.kill();
    m_process.waitForFinished();
    // Its connection closed, the clipboard has no owner.
    const QDeadlineTimer patience(10'000);
    // Without the test for 0, a program that never took the clipboard would match "no owner" and
    // hold this loop for the full ten seconds.
    while (!patience.hasExpired() && clipboardOwner(m_display) == m_window && m_window != 0)
        QTest::qWait(20);
}

void ClipboardOwner::stop() {
    ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void ClipboardOwner::resume() {
    if (isRunning())
        ::kill(pid_t(m_process.processId()), SIGCONT);
}
