// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lookup/service_settings.h"
#include "main_window/form1.h"
#include "main_window/form1_wiring.h"
#include "platform/dbus/sd_bus_download_agent.h"
#include "platform/network/curl_http_client.h"
#include "platform/widgets/qt_batch_progress.h"
#include "platform/widgets/qt_clipboard.h"
#include "platform/widgets/qt_message_box.h"

#include <QString>

#include <chrono>

namespace main_window {

/// Where Add hands its link lists over.
struct AgentBus {
    /// The bus's address; empty for the session bus.
    QString address;
    /// How long a hand-off may take, reaching the bus included.
    std::chrono::milliseconds timeout = platform::defaultAgentTimeout;
    /// The largest message a hand-off sends.
    qint64 maxMessageSize = platform::defaultMaxMessageSize;
};

/// The program as it runs: its window, wired to the real clipboard, message
/// boxes, HTTP client, progress dialog and download agent.
class Application {
public:
    /// The window over the service of `settings`, handing lists over on `bus`.
    /// Its boxes go to `messages` when one is given (which must outlive it),
    /// to real message boxes over the window otherwise.
    explicit Application(const lookup::ServiceSettings &settings, const AgentBus &bus = {},
                         platform::MessageBox *messages = nullptr);
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    Form1 &form() { return m_form; }
    Form1Wiring &wiring() { return m_wiring; }
    /// The progress dialog, shown or not.
    platform::BatchProgressDialog &progressDialog() { return m_progress.dialog(); }

private:
    Form1 m_form;
    platform::QtClipboard m_clipboard;
    platform::QtMessageBox m_messages{&m_form};
    platform::CurlHttpClient m_http;
    // "取消" ends the page request in flight; the lookup then reports the stop.
    platform::QtBatchProgress m_progress{&m_form, [this] { m_http.abort(); }};
    platform::SdBusDownloadAgentFactory m_agents;
    Form1Wiring m_wiring;
};

} // namespace main_window
