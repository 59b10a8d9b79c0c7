// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/long_line_keys.h"

#include "main_window/long_line_layout.h"
#include "main_window/overlong_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>

namespace main_window {

namespace {

// Characters read on either side of the cursor to find its next character
// or word.
constexpr int aroundCursor = 256;

// Keys that need a paragraph's whole layout: Qt moves the cursor by lines and
// pages through the lines of the paragraphs' own layouts, from line to line,
// and keeps the view within the scroll bar's range when the cursor goes to
// the end, so that range must be true. Every other key is met with the
// cursor's own line laid out, as the layout follows the cursor.
bool needsWholeLayout(const QKeyEvent &key) {
    switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        return key.matches(QKeySequence::MoveToEndOfDocument) ||
               key.matches(QKeySequence::SelectEndOfDocument) ||
               key.matches(QKeySequence::SelectAll);
    }
}

// Where the cursor goes from `offset` in an overlong paragraph for a key
// that moves it by a character or a word, or -1 for another key.
int stepFor(const QKeyEvent &key, const OverlongLines &lines, int length, int offset) {
    const bool byWord = key.modifiers() & Qt::ControlModifier;
    const bool back = key.key() == Qt::Key_Left || key.key() == Qt::Key_Backspace;
    if (!back && key.key() != Qt::Key_Right && key.key() != Qt::Key_Delete)
        return -1;
    const int from = std::max(0, offset - aroundCursor);
    const QString around = lines.text(from, std::min(length, offset + aroundCursor));
    QTextBoundaryFinder finder(byWord ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Grapheme,
                               around);
    finder.setPosition(offset - from);
    for (;;) {
        const qsizetype at = back ? finder.toPreviousBoundary() : finder.toNextBoundary();
        if (at < 0)
            return back ? from : std::min(length, from + int(around.size()));
        if (!byWord || (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem))
            return from + int(at);
    }
}

// Where the cursor goes from `offset` in an overlong paragraph for a key
// that moves it by lines, `page` lines to a page, or -1 where Qt's own move
// serves (to the paragraph before or after, or for another key).
int lineStepFor(const QKeyEvent &key, const OverlongLines &lines, int offset, int page) {
    const int line = lines.lineAt(offset);
    if (line < 0 || (key.modifiers() & Qt::ControlModifier))
        return -1;
    int toLine = line;
    switch (key.key()) {
    case Qt::Key_Up:
        toLine = line - 1;
        break;
    case Qt::Key_Down:
        toLine = line + 1;
        break;
    case Qt::Key_PageUp:
        toLine = std::max(0, line - page);
        break;
    case Qt::Key_PageDown:
        toLine = std::min(lines.lineCount() - 1, line + page);
        break;
    case Qt::Key_Home:
        return lines.lineStart(line);
    case Qt::Key_End: {
        // Ahead of a space that ends a line, as Qt's End stops there.
        const int end = lines.lineEnd(line);
        const bool last = lines.isDone() && line + 1 == lines.lineCount();
        return !last && end > lines.lineStart(line) && lines.text(end - 1, end).front().isSpace()
                   ? end - 1
                   : end;
    }
    default:
        return -1;
    }
    if (toLine < 0 || toLine >= lines.lineCount())
        return -1;
    const qreal x = lines.lineLayout(line)->lineAt(0).cursorToX(offset - lines.lineStart(line));
    return lines.lineStart(toLine) + lines.lineLayout(toLine)->lineAt(0).xToCursor(x);
}

} // namespace

LongLineKeys::LongLineKeys(QPlainTextEdit &box, LongLineLayout &layout)
    : QObject(&box)
    , m_box(box)
    , m_layout(layout) {
    box.installEventFilter(this);
    connect(&box, &QPlainTextEdit::cursorPositionChanged, this, &LongLineKeys::followCursor);
    // The layout grew: the cursor's line may be laid out now.
    connect(&layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        if (m_followPending)
            followCursor();
    });
}

bool LongLineKeys::eventFilter(QObject *watched, QEvent *event) {
    if (watched != &m_box || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto &key = *static_cast<QKeyEvent *>(event);
    if (needsWholeLayout(key))
        m_layout.finishForCursor();
    return pressInOverlong(key);
}

bool LongLineKeys::pressInOverlong(const QKeyEvent &key) {
    QTextCursor cursor = m_box.textCursor();
    const QTextBlock block = cursor.block();
    const OverlongLines *lines = m_layout.overlongLines(block);
    if (lines == nullptr || (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier)))
        return false;
    const int offset = cursor.position() - block.position();
    const bool deletes = key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete;
    // Qt removes the selection, which needs no layout; and in a read-only
    // box it removes nothing.
    if (deletes && (cursor.hasSelection() || m_box.isReadOnly()))
        return false;
    int target = stepFor(key, *lines, block.length() - 1, offset);
    if (target < 0)
        target = lineStepFor(key, *lines, offset, shownLineCount(m_box));
    // At the paragraph's edge Qt moves on to the next, or joins it.
    if (target < 0 || target == offset)
        return false;
    const bool keep = deletes || (key.modifiers() & Qt::ShiftModifier);
    cursor.setPosition(block.position() + target,
                       keep ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    if (deletes)
        cursor.removeSelectedText();
    m_box.setTextCursor(cursor);
    return true;
}

void LongLineKeys::followCursor() {
    m_followPending = false;
    const QTextCursor cursor = m_box.textCursor();
    const QTextBlock block = cursor.block();
    const OverlongLines *lines = m_layout.overlongLines(block);
    if (lines == nullptr)
        return;
    const int line = lines->lineAt(cursor.position() - block.position());
    if (line < 0) {
        m_followPending = true; // shown once the layout reaches it
        return;
    }
    QScrollBar &bar = *m_box.verticalScrollBar();
    const int shownLines = shownLineCount(m_box);
    const int documentLine = block.firstLineNumber() + line;
    if (documentLine < bar.value())
        bar.setValue(documentLine);
    else if (documentLine >= bar.value() + shownLines)
        bar.setValue(documentLine - shownLines + 1);
    m_box.viewport()->update();
}

} // namespace main_window
