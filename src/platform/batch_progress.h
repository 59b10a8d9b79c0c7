#pragma once

#include <QString>

namespace platform {

/// Shows how far a batch of lookups has come and lets the user stop it.
/// Showing may be delayed (a short batch shows nothing); stopping ends the
/// request in flight.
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
    /// The batch has ended, finished or stopped; whatever was shown goes.
    virtual void end() = 0;
};

} // namespace platform
