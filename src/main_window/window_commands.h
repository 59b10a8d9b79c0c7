// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {
class Clipboard;
class MainView;
class MessageBox;
} // namespace platform

namespace main_window {

/// Paste: Text1 takes the clipboard's text in place of its own, then Add is
/// disabled. When the clipboard cannot be read Text1 keeps its text, and Add
/// is disabled all the same; when it holds more than Paste takes, a box says
/// so.
void paste(platform::MainView &view, platform::Clipboard &clipboard,
           platform::MessageBox &messages);

/// Clear: empties Text1 and changes nothing else.
void clear(platform::MainView &view);

} // namespace main_window
