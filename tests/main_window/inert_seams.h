#pragma once

#include "platform/batch_progress.h"
#include "platform/download_agent.h"
#include "platform/http_client.h"

#include <memory>

/// A network that answers nothing; counts the requests it was asked for.
class NoNetwork final : public platform::HttpClient {
public:
    int requests = 0;

    platform::HttpOutcome send(const platform::HttpRequest &) override {
        ++requests;
        return platform::HttpFailure{platform::HttpFailureKind::Failed,
                                     QStringLiteral("no network")};
    }
    void abort() override {}
};

/// A progress that shows nothing and is never stopped.
class NoProgress final : public platform::BatchProgress {
public:
    void begin(qint64) override {}
    void lookingUp(qint64, const QString &) override {}
    bool stopRequested() const override { return false; }
    void end() override {}
};

/// An agent that takes every list and counts the hand-offs.
class SilentAgents final : public platform::DownloadAgentFactory {
public:
    mutable int handOffs = 0;

    std::unique_ptr<platform::DownloadAgent> create() const override {
        return std::make_unique<Handle>(handOffs);
    }

private:
    class Handle final : public platform::DownloadAgent {
    public:
        explicit Handle(int &handOffs)
            : m_handOffs(handOffs) {}
        platform::AgentOutcome downAllLink2(const QString &) override {
            ++m_handOffs;
            return platform::AgentOutcome::delivered();
        }
        void abandon() override {}

    private:
        int &m_handOffs;
    };
};
