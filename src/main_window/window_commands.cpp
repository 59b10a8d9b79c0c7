// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/window_commands.h"

#include "filtering/filter_command.h"
#include "main_window/held_input_view.h"
#include "platform/clipboard.h"
#include "platform/command_step.h"
#include "platform/main_view.h"

namespace main_window {

using platform::runStep;

void paste(platform::MainView &view, platform::Clipboard &clipboard) {
    // Reading and replacing are one step: an unreadable clipboard leaves Text1 as it was.
    runStep([&] {
        if (const auto text = clipboard.text())
            view.setInputText(*text);
    });
    runStep([&] { view.setAddEnabled(false); });
}

void clear(platform::MainView &view) {
    runStep([&] { view.setInputText({}); });
}

void filter(platform::MainView &view) {
    HeldInputView held(view);
    filtering::filter(held);
    held.commit();
}

} // namespace main_window
