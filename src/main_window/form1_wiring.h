// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "handoff/add_command.h"
#include "lookup/file_name_lookup.h"
#include "lookup/service_settings.h"
#include "main_window/form1_view.h"
#include "main_window/input_guard.h"

#include <QObject>

#include <functional>

namespace platform {
class BatchProgress;
class Clipboard;
class DownloadAgentFactory;
class HttpClient;
class MessageBox;
} // namespace platform

namespace main_window {

class Form1;

/// The outside world as the window's commands reach it.
struct Form1Seams {
    platform::Clipboard &clipboard;
    platform::MessageBox &messages;
    platform::HttpClient &http;
    platform::BatchProgress &progress;
    const platform::DownloadAgentFactory &agents;
    lookup::ServiceSettings settings;
};

/// Binds the window's four events to the commands, which reach the window only
/// through a Form1View. The commands run one at a time, with the window's
/// input dropped meanwhile. Destroying the wiring unbinds them.
class Form1Wiring final : public QObject {
    Q_OBJECT

public:
    /// Wires `form` to the commands; the form and the seams must outlive it.
    Form1Wiring(Form1 &form, const Form1Seams &seams);

    /// The seam that the commands see.
    platform::MainView &view() { return m_view; }
    /// Whether a command is running.
    bool isBusy() const { return m_guard.isRunning(); }

private:
    void bind(void (Form1::*event)(), std::function<void()> command);
    void add();

    Form1 &m_form;
    Form1View m_view;
    Form1Seams m_seams;
    InputGuard m_guard;
};

} // namespace main_window
