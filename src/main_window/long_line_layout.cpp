// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/long_line_layout.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace main_window {

namespace {

// Lines laid out beyond what the box shows or the cursor needs, so that the
// next steps of scrolling or moving find them ready.
constexpr int kSpareLines = 64;

// How far past the point where a line was cut the next place to break it is
// looked for.
constexpr int kBreakSearch = 64;

// How much of a long paragraph is read at a time for finding where its lines
// may break.
constexpr int kTextWindow = 16'384;

// A stretch of a paragraph's text, read from the document as its lines need
// it rather than copied whole.
class TextWindow {
public:
    explicit TextWindow(const QTextBlock &block)
        : m_block(block) {}

    // The text from `from` (in the paragraph) on: at least kTextWindow / 2
    // characters of it, unless the paragraph ends sooner.
    QStringView from(int from) {
        const int length = paragraphLength();
        if (from < m_start || std::min(from + kTextWindow / 2, length) > m_start + m_text.size()) {
            QTextCursor cursor(m_block);
            cursor.setPosition(m_block.position() + from);
            cursor.setPosition(m_block.position() + std::min(from + kTextWindow, length),
                               QTextCursor::KeepAnchor);
            m_text = cursor.selectedText();
            m_start = from;
        }
        return QStringView(m_text).sliced(from - m_start);
    }

    int paragraphLength() const { return m_block.length() - 1; }

private:
    QTextBlock m_block;
    QString m_text;
    int m_start = 0;
};

int endOf(const QTextLine &line) {
    return line.textStart() + line.textLength();
}

// Where the line after `line` begins, as Qt's own layout places lines.
qreal nextLineY(const QTextLine &line) {
    qreal y = line.y() + line.height();
    if (line.leading() < 0)
        y += std::ceil(line.leading());
    return y;
}

} // namespace

LongLineLayout::LongLineLayout(QTextDocument &document, QPlainTextEdit &box)
    : QPlainTextDocumentLayout(&document)
    , m_box(box) {}

void LongLineLayout::install(QPlainTextEdit &box) {
    auto *document = new QTextDocument(&box);
    document->setDocumentLayout(new LongLineLayout(*document, box));
    box.setDocument(document);
}

QRectF LongLineLayout::blockBoundingRect(const QTextBlock &block) const {
    // Laying the paragraph out first leaves Qt nothing to lay out itself.
    if (isLong(block))
        const_cast<LongLineLayout *>(this)->layOutTo(block, reachNeeded(block));
    return QPlainTextDocumentLayout::blockBoundingRect(block);
}

void LongLineLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    // Qt lays a paragraph out whole when an edit stays inside it; a long one is
    // laid out again here, as far as needed.
    QTextDocument *doc = document();
    const QTextBlock first = doc->findBlock(from);
    const QTextBlock last = doc->findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    const int blockCount = doc->blockCount();
    if (first == last && blockCount == m_blockCount && isLong(first)) {
        const int linesBefore = first.layout()->lineCount();
        first.layout()->clearLayout();
        layOutTo(first, reachNeeded(first));
        if (first.layout()->lineCount() == linesBefore)
            Q_EMIT updateBlock(first);
        else
            Q_EMIT update();
        return;
    }
    m_blockCount = blockCount;
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
}

bool LongLineLayout::isLong(const QTextBlock &block) {
    if (!block.isValid() || !block.isVisible() || block.length() <= kLongLine)
        return false;
    const QTextOption::WrapMode wrap = block.document()->defaultTextOption().wrapMode();
    // Without wrapping a paragraph is one line, which Qt lays out whole.
    return wrap != QTextOption::NoWrap && wrap != QTextOption::ManualWrap;
}

LongLineLayout::Reach LongLineLayout::reachNeeded(const QTextBlock &block) const {
    Reach reach;
    const int lineHeight = std::max(1, m_box.fontMetrics().lineSpacing());
    const int shownLines = m_box.viewport()->height() / lineHeight + 1;
    const int topLine = m_box.verticalScrollBar()->value();
    reach.lines =
        std::max(topLine + shownLines - block.firstLineNumber(), shownLines) + kSpareLines;
    const QTextCursor cursor = m_box.textCursor();
    for (const int position : {cursor.position(), cursor.anchor()})
        if (block.contains(position))
            reach.position = std::max(reach.position, position - block.position());
    return reach;
}

void LongLineLayout::layOutTo(const QTextBlock &block, Reach reach) {
    QTextLayout &layout = *block.layout();
    TextWindow text(block);
    const int length = text.paragraphLength();
    int lines = layout.lineCount();
    int end = lines > 0 ? endOf(layout.lineAt(lines - 1)) : 0;
    int linesNeeded = reach.lines;
    const auto reached = [&] {
        return end >= length || (lines >= linesNeeded && end > reach.position);
    };
    if (lines > 0 && reached())
        return;

    qreal y = 0;
    if (lines == 0) {
        // The layout is kept open, its shaping with it, to go on from where it
        // stopped; it is closed once it reaches the end of the paragraph.
        layout.setCacheEnabled(true);
        QTextOption option = document()->defaultTextOption();
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
    } else {
        y = nextLineY(layout.lineAt(lines - 1));
    }
    const qreal margin = document()->documentMargin();
    bool pastPosition = end > reach.position;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            end = length;
            break;
        }
        line.setLeadingIncluded(true);
        const QStringView rest = text.from(line.textStart());
        breakLine(layout, line, rest, line.textStart() + rest.size() >= length);
        line.setPosition(QPointF(margin, y));
        y = nextLineY(line);
        ++lines;
        end = endOf(line);
        if (!pastPosition && end > reach.position) {
            // The cursor's line, with lines to spare after it.
            pastPosition = true;
            linesNeeded = std::max(linesNeeded, lines + kSpareLines);
        }
        if (reached())
            break;
    }
    if (end >= length)
        layout.endLayout();

    const int documentLines = document()->lineCount();
    const_cast<QTextBlock &>(block).setLineCount(layout.lineCount());
    if (document()->lineCount() != documentLines)
        Q_EMIT documentSizeChanged(documentSize());
}

void LongLineLayout::breakLine(QTextLayout &layout, QTextLine &line, QStringView rest,
                               bool restEndsParagraph) {
    // As much as fits, broken anywhere. When that cuts a word and the line
    // holds an earlier place to break, Qt's word wrapping breaks it there. It
    // searches on to the next place to break, so it is asked only when that
    // is near; else the line is laid out again as wide as the text before the
    // earlier place, and half the character after it.
    const qreal width = lineWidth();
    line.setLineWidth(width);
    const qsizetype cut = line.textLength();
    if (cut >= rest.size())
        return;
    const qsizetype span = std::min(rest.size(), cut + kBreakSearch);
    m_breakBuffer.resize(std::size_t(span) + 1);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, rest.constData(), span,
                               m_breakBuffer.data(), qsizetype(m_breakBuffer.size()));
    breaks.setPosition(cut);
    if (breaks.isAtBoundary())
        return;
    const qsizetype lastBreak = breaks.toPreviousBoundary();
    if (lastBreak <= 0)
        return; // a word longer than the line, broken where the line is full
    breaks.setPosition(cut);
    const qsizetype nextBreak = breaks.toNextBoundary();
    if (nextBreak < span || (span == rest.size() && restEndsParagraph)) {
        QTextOption option = layout.textOption();
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        line.setLineWidth(width);
        option.setWrapMode(QTextOption::WrapAnywhere);
        layout.setTextOption(option);
        return;
    }
    const int breakAt = line.textStart() + int(lastBreak);
    line.setLineWidth((line.cursorToX(breakAt) + line.cursorToX(breakAt + 1)) / 2);
}

qreal LongLineLayout::lineWidth() const {
    return m_box.viewport()->width() - 2 * document()->documentMargin();
}

} // namespace main_window
