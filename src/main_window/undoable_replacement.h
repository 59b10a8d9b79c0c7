// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QLineEdit;
class QPlainTextEdit;
class QString;
class QWidget;

namespace main_window {

/// What a command changes beside the input box: the count (Text2) and the
/// Add button (Command2).
struct CommandControls {
    QLineEdit &count;
    QWidget &add;
};

/// Replaces the whole text of `box` with `text` as one step of the box's undo
/// history, which an undo takes back whole: the text the box had, and the
/// count and Add's state that `controls` had when it was replaced; redo
/// brings the new text back with the count and state they had when it was
/// undone. Ctrl+Z, Ctrl+Shift+Z and the box's menu go through the one
/// document history, and the swap of texts is made from the event loop, just
/// after (or sooner, by settlePendingSwap or the next replacement): the
/// document's history cannot have its text replaced from inside.
/// The cursor starts at the top, as after a paste. The box lays the new text
/// out once, as setPlainText does.
///
/// Only the last replacement can be taken back: the history before it, and
/// the text it kept for earlier steps, are dropped, so that the box keeps one
/// replaced text at most rather than every paste of a session. A text longer
/// than longestKeptText characters is not kept, neither for undo nor for
/// redo: the history ends there. Text that long was pasted, not typed, and
/// keeping it would hold a second copy of a huge paste.
void replaceUndoably(QPlainTextEdit &box, const QString &text, const CommandControls &controls);

/// Makes at once the swap of texts that an undo or redo of `box` asked for
/// and the event loop has not made yet, so that what runs next (a command
/// clicked in the same turn) sees the text the user asked for, and its own
/// replacement is not swapped away after it.
void settlePendingSwap(QPlainTextEdit &box);

/// The longest text (in UTF-16 units) that a replacement keeps for undo or
/// redo: 8 MiB, far more than any post typed or pasted by hand.
inline constexpr int longestKeptText = 4 * 1024 * 1024;

} // namespace main_window
