// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/download_agent.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

/// An agent that records each list handed to it and answers as told: by
/// default, it takes every list at once.
class FakeAgents final : public platform::DownloadAgentFactory {
public:
    std::unique_ptr<platform::DownloadAgent> create() const override {
        ++created;
        return std::make_unique<Handle>(*this);
    }

    mutable QStringList received;
    mutable int created = 0;
    platform::AgentOutcome answer = platform::AgentOutcome::delivered();
    /// Whether the list had gone out when a wait was stopped.
    bool sentBeforeAStop = true;
    /// Runs while a call waits for the answer, as the user's input would.
    std::function<void()> whileWaiting;

private:
    class Handle final : public platform::DownloadAgent {
    public:
        explicit Handle(const FakeAgents &agents)
            : m_agents(agents) {}
        platform::AgentOutcome downAllLink2(const QString &links) override {
            m_agents.received.append(links);
            if (m_agents.whileWaiting)
                m_agents.whileWaiting();
            return m_abandoned ? platform::AgentOutcome::abandoned(m_agents.sentBeforeAStop)
                               : m_agents.answer;
        }
        void abandon() override { m_abandoned = true; }

    private:
        const FakeAgents &m_agents;
        bool m_abandoned = false;
    };
};
