#pragma once

#include "main_window/form1.h"
#include "main_window/form1_wiring.h"
#include "platform/batch_progress.h"
#include "platform/download_agent.h"
#include "platform/http_client.h"
#include "platform/message_box.h"
#include "platform/widgets/qt_clipboard.h"

#include <memory>

/// A network that answers nothing; counts the requests it was asked for.
class NoNetwork final : public platform::HttpClient {
public:
    int requests = 0;

    platform::HttpOutcome send(const platform::HttpRequest &) override {
        ++requests;
        platform::HttpFailure failure;
        failure.kind = platform::HttpFailureKind::NetworkFailed;
        return failure;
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

/// Counts the boxes it is asked for; in runs that must show none, a call is a
/// fault.
class CountingMessageBox final : public platform::MessageBox {
public:
    int calls = 0;
    void information(const QString &, const QString &) override { ++calls; }
};

/// The window as the user gets it, shown: Form1 wired to the commands and the
/// platform's own clipboard; the network, the progress and the agent inert.
struct InertWindow {
    Form1 form;
    platform::QtClipboard clipboard;
    CountingMessageBox messages;
    NoNetwork network;
    NoProgress progress;
    SilentAgents agents;
    Form1Wiring wiring{form, {clipboard, messages, network, progress, agents, {}}};

    InertWindow() {
        form.show();
        form.activateWindow();
    }
};
