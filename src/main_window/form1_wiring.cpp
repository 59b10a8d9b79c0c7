// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/form1_wiring.h"

#include "filtering/filter_command.h"
#include "main_window/form1.h"
#include "main_window/held_input_view.h"
#include "main_window/undoable_replacement.h"
#include "main_window/window_commands.h"

#include <utility>

namespace main_window {

Form1Wiring::Form1Wiring(Form1 &form, const Form1Seams &seams)
    : m_form(form)
    , m_view(form)
    , m_seams(seams)
    , m_guard(form) {
    bind(&Form1::pasteClicked, [this] { paste(m_view, m_seams.clipboard, m_seams.messages); });
    bind(&Form1::inputDoubleClicked, [this] { clear(m_view); });
    // Filter writes Text1 at two of its steps; the box lays out the last alone.
    bind(&Form1::filterClicked, [this] {
        HeldInputView::run(m_view, [](platform::MainView &held) { filtering::filter(held); });
    });
    bind(&Form1::addClicked, [this] { add(); });
}

void Form1Wiring::bind(void (Form1::*event)(), std::function<void()> command) {
    // A command asked for while another runs is ignored, not queued.
    connect(&m_form, event, this, [this, command = std::move(command)] {
        m_guard.run([&] {
            // An undo pressed just before the click is made first: the
            // command works on the text it brings back, and its own step is
            // not swapped away after it.
            settlePendingSwap(*m_form.text1());
            command();
        });
    });
}

void Form1Wiring::add() {
    // The undo settled just now may have taken back the Filter that enabled Add.
    if (!m_view.isAddEnabled())
        return;
    const lookup::Seams lookupSeams{m_seams.http, m_seams.messages};
    const handoff::LookUp lookUp = [this, lookupSeams](const QString &code) {
        return lookup::getname(code, m_seams.settings, lookupSeams);
    };
    handoff::add({m_view, lookUp, m_seams.progress, m_seams.agents, m_seams.messages},
                 m_seams.settings);
}

} // namespace main_window
