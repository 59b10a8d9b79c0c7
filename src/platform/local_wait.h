// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QEventLoop>

#include <optional>
#include <utility>

namespace platform {

/// A wait for one of several ends of a piece of work that events carry out
/// (a request's answer, a time-out, the user's stop): the caller waits in a
/// local event loop, so the window keeps painting, and the first end reached
/// is the one that counts.
template<typename Ending> class LocalWait {
public:
    /// Ends the wait as `ending` says, unless it has ended already.
    void end(Ending ending) {
        if (m_ending)
            return;
        m_ending = std::move(ending);
        m_loop.quit();
    }

    /// How the wait ended; nothing while it has not.
    const std::optional<Ending> &ending() const { return m_ending; }

    /// Whether a caller is in wait().
    bool isWaiting() const { return m_loop.isRunning(); }

    /// Returns once the wait has ended, at once when it already has. Comes
    /// back with nothing when the program quits meanwhile, which ends every
    /// event loop.
    const std::optional<Ending> &wait() {
        if (!m_ending)
            m_loop.exec();
        return m_ending;
    }

    /// An object whose lifetime bounds the connections made for the work.
    QObject *context() { return &m_loop; }

private:
    QEventLoop m_loop;
    std::optional<Ending> m_ending;
};

} // namespace platform
