// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace main_window {

/// Runs the window's commands one at a time. While one runs, mouse and key
/// input aimed at the window is dropped, not kept for later: the waits for
/// the network and the download agent run local event loops, which would
/// otherwise hand the window the user's clicks. The window keeps painting,
/// and other windows (the progress dialog, message boxes) keep their input.
class InputGuard final : public QObject {
    Q_OBJECT

public:
    /// Guards `window`, which must outlive the guard.
    explicit InputGuard(QWidget &window);

    /// Runs `command` with the window's input dropped and returns true; does
    /// nothing and returns false when a command is running already (a button
    /// pressed by assistive technology gets past modal dialogs).
    bool run(const std::function<void()> &command);

    /// Whether a command is running.
    bool isRunning() const { return m_running; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isForWindow(const QObject *receiver) const;

    QWidget &m_window;
    bool m_running = false;
};

} // namespace main_window
