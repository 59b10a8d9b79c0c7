#pragma once

#include "lookup/file_name_lookup.h"
#include "platform/batch_progress.h"
#include "platform/download_agent.h"
#include "platform/message_box.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

/// A lookup that answers from a table and records the codes it was asked for.
/// Codes missing from the table give no value.
struct FakeLookUp {
    QHash<QString, lookup::LookupResult> answers;
    QStringList asked;
    /// Runs before each answer, with the 1-based number of the lookup.
    std::function<void(qsizetype)> during;

    lookup::LookupResult operator()(const QString &code) {
        asked.append(code);
        if (during)
            during(asked.size());
        return answers.value(code, lookup::LookupResult::noValue());
    }
};

/// Records what the batch showed; can be told to ask for a stop.
class FakeProgress final : public platform::BatchProgress {
public:
    void begin(qint64 count) override {
        events.append(QStringLiteral("begin ") + QString::number(count));
    }
    void lookingUp(qint64 number, const QString &code) override {
        events.append(QString::number(number) + u' ' + code);
    }
    bool stopRequested() const override { return stop; }
    void handingOver(std::function<void()> stop) override {
        events.append(QStringLiteral("handing over"));
        stopWaiting = std::move(stop);
    }
    void end() override {
        events.append(QStringLiteral("end"));
        stopWaiting = {};
    }

    /// Presses "取消" as the user does.
    void pressCancel() {
        stop = true;
        if (stopWaiting)
            stopWaiting();
    }

    QStringList events;
    bool stop = false;
    /// What a stop does during the hand-off.
    std::function<void()> stopWaiting;
};

/// An agent that records each list handed to it and answers as told.
class FakeAgents final : public platform::DownloadAgentFactory {
public:
    std::unique_ptr<platform::DownloadAgent> create() const override {
        ++created;
        return std::make_unique<Handle>(*this);
    }

    mutable QStringList received;
    mutable int created = 0;
    platform::AgentOutcome answer = platform::AgentOutcome::delivered();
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
            return m_abandoned ? platform::AgentOutcome::abandoned() : m_agents.answer;
        }
        void abandon() override { m_abandoned = true; }

    private:
        const FakeAgents &m_agents;
        bool m_abandoned = false;
    };
};

/// Records every box instead of showing it.
class FakeMessages final : public platform::MessageBox {
public:
    void information(const QString &title, const QString &text) override {
        shown.append(title + u'|' + text);
    }
    QStringList shown;
};
