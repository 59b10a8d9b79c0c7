// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fakes/fake_agents.h"
#include "fakes/fake_lookup.h"
#include "fakes/fake_main_view.h"
#include "fakes/fake_progress.h"
#include "fakes/recording_messages.h"
#include "handoff/add_command.h"
#include "lookup/file_name_lookup.h"

#include <QStringList>

/// One run of Add with the real lookup over HTTP, and fakes for the window,
/// the progress, the agent and the boxes.
struct AddOverHttp {
    FakeMainView view;
    FakeProgress progress;
    FakeAgents agents;
    RecordingMessages messages;

    /// Text1 and Text2 as Filter leaves them for `codes`.
    explicit AddOverHttp(const QStringList &codes) {
        view.setText1(codes.join(u"\r\n"));
        view.setText2(QString::number(codes.size()));
    }

    /// The lookup over `http` with `settings`, telling this run's boxes.
    handoff::LookUp lookUp(platform::HttpClient &http, const lookup::ServiceSettings &settings) {
        return [this, &http, settings](const QString &code) {
            return lookup::getname(code, settings, {.http = http, .messages = messages});
        };
    }

    /// Runs Add over the fixture server at `root`, with links at links.test.
    void run(const handoff::LookUp &lookUp, const QString &root) {
        handoff::add({view, lookUp, progress, agents, messages},
                     {.pageRoot = root,
                      .linkRoot = QStringLiteral("http://links.test"),
                      .folderCode = QStringLiteral("f0123456789")});
    }
};
