// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/overlong_view.h"

#include "main_window/long_line_layout.h"
#include "main_window/overlong_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace main_window {

namespace {

// The height of the lines of `layout` before `firstLine`, scrolled out of view.
qreal heightAbove(const QTextLayout &layout, int firstLine) {
    return firstLine > 0 && firstLine <= layout.lineCount()
               ? layout.lineAt(firstLine - 1).naturalTextRect().bottom()
               : 0;
}

} // namespace

OverlongView::OverlongView(QPlainTextEdit &box, LongLineLayout &layout)
    : QObject(&box)
    , m_box(box)
    , m_viewport(*box.viewport())
    , m_layout(layout) {
    m_viewport.installEventFilter(this);
    // The layout grew: lines in view may be new.
    connect(&layout, &QAbstractTextDocumentLayout::documentSizeChanged, this, [this] {
        if (!m_layout.hasOverlongLines())
            return;
        bool inView = false;
        // forShown starts visiting at the first overlong paragraph, so one visit is proof enough
        // and ends the walk.
        forShown([&](const Shown &) {
            inView = true;
            return false;
        });
        if (inView)
            m_viewport.update();
    });
}

bool OverlongView::eventFilter(QObject *watched, QEvent *event) {
    // Compared by address alone: the box may be half destroyed.
    if (watched == &m_viewport) {
        if (!m_layout.hasOverlongLines()) {
            // A drag must not carry over to overlong lines that come later.
            m_dragging = false;
            return false;
        }
        switch (event->type()) {
        case QEvent::Paint: {
            // Before Qt paints the rest; it draws nothing where these lines go.
            QPainter painter(m_box.viewport());
            painter.setClipRegion(static_cast<QPaintEvent *>(event)->region());
            forShown([&](const Shown &shown) {
                paint(painter, shown);
                return true;
            });
            // The event goes on to Qt, after the painter has ended with this block: a widget takes
            // one painter at a time.
            break;
        }
        case QEvent::MouseButtonPress:
            return press(*static_cast<QMouseEvent *>(event), false);
        case QEvent::MouseMove:
            return m_dragging && press(*static_cast<QMouseEvent *>(event), true);
        case QEvent::MouseButtonRelease:
            return std::exchange(m_dragging, false);
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Walks the visible paragraphs from the top of the view down and calls `visit` from the first
// overlong one on, until it returns false. The top in Shown is where line firstLine goes in the
// viewport, not where the paragraph starts, so painting and mouse presses work from the same
// places.
void OverlongView::forShown(const std::function<bool(const Shown &)> &visit) const {
    const QTextDocument &document = *m_box.document();
    const int topLine = m_box.verticalScrollBar()->value();
    QTextBlock block = document.findBlockByLineNumber(topLine);
    int firstLine = std::max(0, topLine - block.firstLineNumber());
    // Where Qt puts the top line: below the margin at the very top.
    qreal top = block.blockNumber() == 0 && firstLine == 0 ? document.documentMargin() : 0;
    const qreal spacing = QFontMetricsF(document.defaultFont()).lineSpacing();
    bool fromHere = false;
    for (; block.isValid() && top < m_box.viewport()->height(); block = block.next()) {
        if (!block.isVisible())
            continue;
        // Asked first, as it may lay the paragraph out and so bring about the lines looked up
        // next.
        const QRectF rect = m_layout.blockBoundingRect(block);
        const OverlongLines *lines = m_layout.overlongLines(block);
        qreal above = 0; // of the block, out of view
        if (lines != nullptr)
            above = firstLine < lines->lineCount()
                        ? lines->lineTop(firstLine)
                        : lines->height() + (firstLine - lines->lineCount()) * spacing;
        else
            above = heightAbove(*block.layout(), firstLine);
        // From the first overlong paragraph on, Qt places them too far down.
        fromHere = fromHere || lines != nullptr;
        if (fromHere && !visit(Shown{block, lines, firstLine, top, top + rect.height() - above}))
            return;
        // Only the part below the scrolled-off lines takes up room: 4,000 pixels high with 3,200
        // above leaves 800.
        top += rect.height() - above;
        firstLine = 0;
    }
}

void OverlongView::paint(QPainter &painter, const Shown &shown) const {
    if (shown.lines == nullptr) {
        QTextLayout &layout = *shown.block.layout();
        // The layout is drawn whole from its own top: with 48 pixels above, a top of 0 puts its
        // origin at -48.
        const qreal origin = shown.top - heightAbove(layout, shown.firstLine);
        paintLayout(painter, layout, shown.block.position(), origin, true);
        return;
    }
    const OverlongLines &lines = *shown.lines;
    const int bottom = m_box.viewport()->height();
    for (int line = shown.firstLine; line < lines.lineCount(); ++line) {
        // Measured from the first shown line, so the painter gets small coordinates however far
        // down the paragraph is: tops of 50,000,000 and 50,000,016 give 0 and 16 when shown.top is
        // 0.
        const qreal top = shown.top + lines.lineTop(line) - lines.lineTop(shown.firstLine);
        if (top >= bottom)
            break;
        const auto layout = lines.lineLayout(line);
        const bool last = lines.isDone() && line + 1 == lines.lineCount();
        paintLayout(painter, *layout, shown.block.position() + lines.lineStart(line), top, last);
    }
}

void OverlongView::paintLayout(QPainter &painter, QTextLayout &layout, int start, qreal top,
                               bool endsParagraph) const {
    const QTextCursor cursor = m_box.textCursor();
    const int length = layout.text().size();
    QList<QTextLayout::FormatRange> selections;
    // The selection is in document positions and is cut to this layout: 1050 to 1200 over 80
    // characters from 1000 becomes 50 to 80. Where the two do not meet, `from` is not below `to`.
    const int from = std::max(cursor.selectionStart() - start, 0);
    const int to = std::min(cursor.selectionEnd() - start, length);
    if (cursor.hasSelection() && from < to) {
        // As Qt marks a selection in a box with the focus and without.
        const QPalette::ColorGroup group = m_box.hasFocus() ? QPalette::Active : QPalette::Inactive;
        QTextLayout::FormatRange selection;
        selection.start = from;
        selection.length = to - from;
        selection.format.setBackground(m_box.palette().brush(group, QPalette::Highlight));
        selection.format.setForeground(m_box.palette().brush(group, QPalette::HighlightedText));
        selections.append(selection);
    }
    painter.setPen(m_box.palette().text().color());
    layout.draw(&painter, QPointF(0, top), selections);
    const int at = cursor.position() - start;
    // The position at the end of a line is also the start of the next, which draws the cursor
    // there; only the paragraph's last line draws it at its end.
    if (m_box.hasFocus() && !m_box.isReadOnly() && at >= 0 &&
        (at < length || (at == length && endsParagraph)))
        layout.drawCursor(&painter, QPointF(0, top), at, m_box.cursorWidth());
}

int OverlongView::positionAt(const Shown &shown, QPointF point) const {
    if (shown.lines == nullptr) {
        const QTextLayout &layout = *shown.block.layout();
        const qreal origin = shown.top - heightAbove(layout, shown.firstLine);
        // The first line whose bottom is below the point takes it, and the last line takes
        // whatever is lower.
        for (int i = std::max(0, shown.firstLine); i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            if (point.y() < origin + line.y() + line.height() || i + 1 == layout.lineCount())
                return shown.block.position() + line.xToCursor(point.x());
        }
        return shown.block.position();
    }
    const OverlongLines &lines = *shown.lines;
    // lineAtY gives 0 even without lines, which would then be no valid index.
    if (lines.lineCount() == 0)
        return shown.block.position();
    const int first = std::min(shown.firstLine, lines.lineCount() - 1);
    // The point is turned into a depth in the paragraph: 40 pixels below shown.top, with that
    // line's top at 3,200, looks up 3,240.
    const int line = lines.lineAtY(lines.lineTop(first) + point.y() - shown.top);
    return shown.block.position() + lines.lineStart(line) +
           lines.lineLayout(line)->lineAt(0).xToCursor(point.x());
}

bool OverlongView::press(const QMouseEvent &event, bool moving) {
    // A move is caused by no button, so the buttons held are looked at instead; a drag ends once
    // the left one is up.
    if (moving ? !(event.buttons() & Qt::LeftButton) : event.button() != Qt::LeftButton) {
        m_dragging = false;
        return false;
    }
    const QPointF point = event.position();
    int position = -1;
    forShown([&](const Shown &shown) {
        if (point.y() < shown.top)
            return false; // above: where Qt places it
        if (point.y() < shown.bottom)
            position = positionAt(shown, point);
        return position < 0;
    });
    if (position < 0)
        return moving; // a drag goes on over lines Qt does not place
    QTextCursor cursor = m_box.textCursor();
    const bool extend = moving || (event.modifiers() & Qt::ShiftModifier);
    cursor.setPosition(position, extend ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    m_box.setTextCursor(cursor);
    if (!moving) {
        m_box.setFocus(Qt::MouseFocusReason);
        // Set only after a press was placed here, so eventFilter leaves drags begun elsewhere to
        // Qt.
        m_dragging = true;
    }
    return true;
}

} // namespace main_window
