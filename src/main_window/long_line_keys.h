// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class QKeyEvent;
class QPlainTextEdit;

namespace main_window {

class LongLineLayout;

/// The cursor's keys in a box's long paragraphs. Qt's cursor finds lines,
/// characters and words in a paragraph's own layout, so a key that moves it
/// by lines or pages (Up, Down, PageUp, PageDown) or to the end first has the
/// rest of the layout done.
/// In a paragraph that Qt's layout cannot hold (OverlongLines) there are none
/// to find: Up, Down, PageUp, PageDown, Home and End, Left and Right (by
/// character, with Ctrl by word, with Shift selecting), Backspace and Delete
/// (unless the box is read-only) are placed here in its lines instead, and
/// the view scrolls to the cursor when it moves in such a paragraph, once its
/// line is laid out.
class LongLineKeys final : public QObject {
    Q_OBJECT

public:
    /// The keys of `box` as `layout` lays it out; a child of `box`.
    LongLineKeys(QPlainTextEdit &box, LongLineLayout &layout);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool pressInOverlong(const QKeyEvent &key);
    void followCursor();

    QPlainTextEdit &m_box;
    LongLineLayout &m_layout;
    // The cursor moved to a line not laid out yet: shown once it is.
    bool m_followPending = false;
};

} // namespace main_window
