// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/application.h"

namespace main_window {

// Members are built in the order the header declares them, so m_wiring must stay last there: it is
// handed the form and all the others.
Application::Application(const lookup::ServiceSettings &settings, const AgentBus &bus,
                         platform::MessageBox *messages)
    : m_agents(bus.timeout, bus.address, bus.maxMessageSize)
    , m_wiring(m_form, {m_clipboard, messages != nullptr ? *messages : m_messages, m_http,
                        m_progress, m_agents, settings}) {}

} // namespace main_window
