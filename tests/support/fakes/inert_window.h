// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fakes/fake_agents.h"
#include "fakes/fake_http_client.h"
#include "fakes/fake_progress.h"
#include "fakes/recording_messages.h"
#include "main_window/form1.h"
#include "main_window/form1_wiring.h"
#include "platform/widgets/qt_clipboard.h"

/// The window as the user gets it, shown: Form1 wired to the commands and the
/// platform's own clipboard; the network answers nothing, the progress is
/// never stopped and the agent takes every list. In runs that must show no
/// box, a recorded one is a fault.
struct InertWindow {
    main_window::Form1 form;
    platform::QtClipboard clipboard;
    RecordingMessages messages;
    FakeHttpClient network;
    FakeProgress progress;
    FakeAgents agents;
    main_window::Form1Wiring wiring{form, {clipboard, messages, network, progress, agents, {}}};

    /// With `reader` reading another program's clipboard on X11.
    explicit InertWindow(
        platform::QtClipboard::X11Reader reader = platform::QtClipboard::X11Reader::Own)
        : clipboard(reader) {
        form.show();
        form.activateWindow();
    }
};
