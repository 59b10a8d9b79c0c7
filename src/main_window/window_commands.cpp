// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/window_commands.h"

#include "lookup/texts.h"
#include "main_window/texts.h"
#include "platform/clipboard.h"
#include "platform/command_step.h"
#include "platform/main_view.h"
#include "platform/message_box.h"

namespace main_window {

using platform::runStep;

void paste(platform::MainView &view, platform::Clipboard &clipboard,
           platform::MessageBox &messages) {
    // Reading and replacing are one step: an unreadable clipboard leaves Text1 as it was.
    runStep([&] {
        const platform::ClipboardText read = clipboard.text();
        using Outcome = platform::ClipboardText::Outcome;
        if (read.outcome == Outcome::Text)
            view.setInputText(read.text);
        else if (read.outcome == Outcome::TooLarge)
            messages.information(lookup::texts::boxTitle.toString(),
                                 texts::clipboardTooLarge(read.size));
    });
    runStep([&] { view.setAddEnabled(false); });
}

void clear(platform::MainView &view) {
    runStep([&] { view.setInputText({}); });
}

} // namespace main_window
