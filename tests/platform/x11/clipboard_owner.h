// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>

/// Which window holds the CLIPBOARD of `display` (DISPLAY when empty), asked
/// over a connection of the test's own; 0 for nobody.
std::uint32_t clipboardOwner(const QByteArray &display = {});

/// A program that holds the clipboard until it is destroyed: xclip, a real
/// owner, or the tests' own selection_owner.py, well-behaved or hostile.
class ClipboardOwner {
public:
    /// xclip holding `data` as `target`.
    static QStringList xclip(const QByteArray &target);
    /// selection_owner.py with `options`.
    static QStringList scripted(const QStringList &options = {});

    /// Runs `command` with `data` on its standard input, on `display`
    /// (DISPLAY when empty), and waits until it holds the clipboard.
    ClipboardOwner(const QStringList &command, const QByteArray &data,
                   const QByteArray &display = {});
    /// Kills it and waits until the clipboard has no owner.
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner &) = delete;
    ClipboardOwner &operator=(const ClipboardOwner &) = delete;

    /// Whether it took the clipboard.
    bool holdsClipboard() const { return m_window != 0; }
    /// The window it holds the clipboard with.
    std::uint32_t window() const { return m_window; }
    /// Stops it as a hung program stops (SIGSTOP), and lets it go on again.
    void stop();
    void resume();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    /// What it wrote on its error output so far.
    QByteArray errors() { return m_process.readAllStandardError(); }

private:
    QProcess m_process;
    QByteArray m_display;
    std::uint32_t m_window = 0;
};
