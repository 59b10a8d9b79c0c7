// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/failure_kinds.h"

#include <QString>

#include <chrono>
#include <memory>
#include <utility>

namespace platform {

/// Why one hand-off failed: its kind and the technical detail, never a
/// sentence.
struct AgentFailure {
    AgentFailureKind kind = AgentFailureKind::BusError;
    /// The D-Bus error's name when the bus or the agent answered with one;
    /// empty when no answer came (no bus, a connection lost, a time-out).
    QString errorName;
    /// The D-Bus error's message, as the bus or the agent wrote it; without
    /// an answer, the detail of what failed (the bus's address and why it
    /// could not be reached, the system's error).
    QString errorMessage;
    /// The list's size in bytes, and the most a message may hold when this
    /// side knows it (ListTooLarge; no limit when the bus refused the call
    /// with an error, or dropped the connection as the list came).
    qint64 listSize = 0;
    qint64 limit = 0;
    /// How long the hand-off waited (NoAnswer, BusSilent).
    std::chrono::milliseconds waited{0};
};

/// What became of one hand-off of a link list to the download agent.
struct AgentOutcome {
    enum class Status {
        /// The agent answered the call; what it answered is not read.
        Delivered,
        /// The agent could not be reached, answered with an error or did not
        /// answer in time, or the bus was lost; `failure` says which.
        Failed,
        /// The call was given up before the agent answered: by abandon(), or
        /// because the application quit while it waited.
        Abandoned,
    };

    Status status = Status::Failed;
    /// Why the hand-off failed; meaningful only when the status is Failed.
    AgentFailure failure;
    /// Whether the list left this side whole before the hand-off ended.
    bool listSent = false;

    static AgentOutcome delivered() { return {Status::Delivered, {}, true}; }
    static AgentOutcome failed(AgentFailure why, bool listSent) {
        return {Status::Failed, std::move(why), listSent};
    }
    static AgentOutcome abandoned(bool listSent) { return {Status::Abandoned, {}, listSent}; }

    bool isDelivered() const { return status == Status::Delivered; }
    bool isFailed() const { return status == Status::Failed; }

    /// Whether the agent may have the list although it did not confirm it: it
    /// was sent, and no answer came that says it was not taken.
    bool mayHaveArrived() const {
        if (status == Status::Abandoned)
            return listSent;
        return isFailed() && listSent &&
               (failure.kind == AgentFailureKind::NoAnswer ||
                failure.kind == AgentFailureKind::Left ||
                failure.kind == AgentFailureKind::BusLost);
    }
};

/// A handle to the service's download agent, held for one hand-off: create it,
/// call downAllLink2 once, release it, on every path.
class DownloadAgent {
public:
    DownloadAgent() = default;
    DownloadAgent(const DownloadAgent &) = delete;
    DownloadAgent &operator=(const DownloadAgent &) = delete;
    virtual ~DownloadAgent() = default;

    /// Hands `links` to the agent's DownAllLink2, exactly once, and waits for
    /// its answer. Reaching the bus, the agent's start and the call all come
    /// within the handle's one time-out, however the bus behaves. Events are
    /// processed while it waits, so the caller must keep input away from what
    /// it must not run.
    virtual AgentOutcome downAllLink2(const QString &links) = 0;

    /// Gives up the call in flight: downAllLink2 returns Abandoned without
    /// waiting further. Called on the calling thread, from an event handled
    /// while the call waits. After it the handle sends nothing more.
    virtual void abandon() = 0;
};

/// Makes agent handles, one per hand-off.
class DownloadAgentFactory {
public:
    DownloadAgentFactory() = default;
    DownloadAgentFactory(const DownloadAgentFactory &) = delete;
    DownloadAgentFactory &operator=(const DownloadAgentFactory &) = delete;
    virtual ~DownloadAgentFactory() = default;

    /// A fresh handle; never null. An agent that cannot be reached at all
    /// shows as a Failed outcome of the handle's call, not here.
    virtual std::unique_ptr<DownloadAgent> create() const = 0;
};

} // namespace platform
