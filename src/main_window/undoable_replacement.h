// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QPlainTextEdit;
class QString;

namespace main_window {

/// Replaces the whole text of `box` with `text` as one step of the box's
/// undo history: Ctrl+Z brings back the text it had, and redo the new text
/// again. The box lays the new text out once, as setPlainText does. Only
/// the last replacement can be taken back: the history before it, and the
/// text it kept for earlier steps, are dropped, so that the box keeps one
/// replaced text at most rather than every paste of a session.
///
/// A replaced text longer than kLongestKeptText characters is not kept: the
/// history is emptied instead. Text that long was pasted, not typed, and
/// keeping it would hold a second copy of a huge paste after Filter.
void replaceUndoably(QPlainTextEdit &box, const QString &text);

/// The longest text (in UTF-16 units) that a replacement keeps for Ctrl+Z:
/// 8 MiB, far more than any post typed or pasted by hand.
inline constexpr int kLongestKeptText = 4 * 1024 * 1024;

} // namespace main_window
