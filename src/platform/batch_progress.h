// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>

namespace platform {

/// Shows how far a batch of lookups has come, then the wait for the download
/// agent, and lets the user stop either. Showing may be delayed (a short
/// batch shows nothing); stopping ends the request in flight, or the wait.
class BatchProgress {
public:
    BatchProgress() = default;
    BatchProgress(const BatchProgress &) = delete;
    BatchProgress &operator=(const BatchProgress &) = delete;
    virtual ~BatchProgress() = default;

    /// A batch of `count` lookups begins.
    virtual void begin(qint64 count) = 0;
    /// Lookup number `number` (from 1) of the batch, of `code`, starts now.
    virtual void lookingUp(qint64 number, const QString &code) = 0;
    /// Whether the user has asked to stop since the batch began.
    virtual bool stopRequested() const = 0;
    /// The lookups are over and the link list goes to the download agent now.
    /// A stop asked for from here on runs `stopWaiting`, until end(). A
    /// progress that shows nothing of the hand-off need not override it.
    virtual void handingOver(std::function<void()> /*stopWaiting*/) {}
    /// The batch has ended, finished or stopped; whatever was shown goes.
    virtual void end() = 0;
};

} // namespace platform
