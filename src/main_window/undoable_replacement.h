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
void replaceUndoably(QPlainTextEdit &box, const QString &text);

} // namespace main_window
