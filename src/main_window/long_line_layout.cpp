// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/long_line_layout.h"

#include "main_window/line_breaking.h"
#include "main_window/long_line_keys.h"
#include "main_window/overlong_view.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace main_window {

namespace {

// A slice of layout from the event loop: the window paints between slices.
constexpr int sliceMilliseconds = 25;

} // namespace

int shownLineCount(const QPlainTextEdit &box) {
    return std::max(1, box.viewport()->height() / std::max(1, box.fontMetrics().lineSpacing()));
}

LongLineLayout::LongLineLayout(QTextDocument &document, QPlainTextEdit &box)
    : QPlainTextDocumentLayout(&document)
    , m_box(box) {
    m_slices.setSingleShot(true);
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &LongLineLayout::layOutSlice);
    // Qt clears every paragraph's layout and line count when it is given the
    // box's width, and reports that as an update.
    connect(this, &QAbstractTextDocumentLayout::update, this, &LongLineLayout::noticeRelayout);
    QAccessible::installActivationObserver(this);
}

LongLineLayout::~LongLineLayout() {
    QAccessible::removeActivationObserver(this);
}

LongLineLayout &LongLineLayout::install(QPlainTextEdit &box) {
    auto *document = new QTextDocument(&box);
    auto *layout = new LongLineLayout(*document, box);
    document->setDocumentLayout(layout);
    box.setDocument(document);
    new OverlongView(box, *layout);
    new LongLineKeys(box, *layout);
    return *layout;
}

LongLineLayout *LongLineLayout::of(const QPlainTextEdit &box) {
    return qobject_cast<LongLineLayout *>(box.document()->documentLayout());
}

QRectF LongLineLayout::blockBoundingRect(const QTextBlock &block) const {
    if (!isLong(block))
        return QPlainTextDocumentLayout::blockBoundingRect(block);
    const bool last = !block.next().isValid();
    const LineStyle lines = style();
    if (m_layingOut) {
        // Asked from inside a layout, by a cursor reading the paragraph.
        const ParagraphLayout *paragraph = m_paragraphs.find(block);
        return paragraph != nullptr ? paragraph->rect(lines, last) : QRectF();
    }
    auto &self = *const_cast<LongLineLayout *>(this);
    ParagraphLayout &paragraph = self.m_paragraphs.of(block);
    if (paragraph.isStale(block, lines))
        self.restart(paragraph);
    if (lines.width > 0 && !paragraph.isDone()) {
        // At once if that takes under atOnceMilliseconds, else as far as needed.
        QDeadlineTimer deadline;
        if (!paragraph.isStarted())
            deadline.setRemainingTime(atOnceMilliseconds);
        self.layOut(paragraph, block, reachNeeded(block), deadline);
    }
    return paragraph.rect(lines, last);
}

const OverlongLines *LongLineLayout::overlongLines(const QTextBlock &block) const {
    const ParagraphLayout *paragraph = isLong(block) ? m_paragraphs.find(block) : nullptr;
    return paragraph != nullptr ? paragraph->overlong() : nullptr;
}

void LongLineLayout::documentChanged(int from, int charsRemoved, int charsAdded) {
    const auto change = m_paragraphs.takeChange(*document(), from, charsRemoved, charsAdded);
    m_scrollStale = m_scrollStale || change.wholeText;
    if (change.insideOneParagraph && isLong(change.first)) {
        // Qt would lay the paragraph out again whole, its own way.
        change.first.layout()->clearLayout();
        addLongParagraphs(change.first, change.first);
        Q_EMIT update();
        return;
    }
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    addLongParagraphs(change.first, change.last);
    if (change.wholeText) {
        // Qt keeps the old text's top line for the new one unless it finds
        // the cursor's line out of view: a line of a long paragraph laid out
        // only so far never is, and the box would go there, far down.
        m_box.verticalScrollBar()->setValue(0);
    }
}

void LongLineLayout::finishForCursor() {
    if (!isLayingOut())
        return;
    finish(false);
    // Qt keeps the view within the scroll bar's range: it must be whole
    // before the cursor moves the view.
    report();
}

void LongLineLayout::accessibilityActiveChanged(bool active) {
    m_accessibilityActive = active;
    if (active) {
        finish(false);
        postReport();
    }
}

bool LongLineLayout::isLong(const QTextBlock &block) const {
    if (!block.isValid() || !block.isVisible() || block.length() - 1 <= longParagraphLength)
        return false;
    const QTextOption::WrapMode wrap = document()->defaultTextOption().wrapMode();
    // Without wrapping a paragraph is one line, which Qt lays out in one pass.
    return wrap != QTextOption::NoWrap && wrap != QTextOption::ManualWrap;
}

void LongLineLayout::addLongParagraphs(const QTextBlock &first, const QTextBlock &last) {
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (isLong(block)) {
            block.setLineCount(m_paragraphs.of(block).estimatedLines(style()));
            m_slices.start();
            postReport();
        }
        if (block == last)
            break;
    }
}

void LongLineLayout::noticeRelayout() {
    if (m_layingOut)
        return;
    const LineStyle lines = style();
    for (ParagraphLayout &paragraph : m_paragraphs) {
        const QTextBlock block = document()->findBlock(paragraph.position());
        if (paragraph.isStale(block, lines) || block.lineCount() != paragraph.estimatedLines(lines))
            restart(paragraph);
    }
}

void LongLineLayout::restart(ParagraphLayout &paragraph) {
    QTextBlock block = document()->findBlock(paragraph.position());
    paragraph.reset(block);
    block.setLineCount(paragraph.estimatedLines(style()));
    m_slices.start();
    postReport();
}

Reach LongLineLayout::reachNeeded(const QTextBlock &block) const {
    // A line shown in part at the bottom too.
    const int shownLines = shownLineCount(m_box) + 1;
    int lines = shownLines;
    if (!m_scrollStale)
        lines = std::max(lines,
                         m_box.verticalScrollBar()->value() - block.firstLineNumber() + shownLines);
    Reach reach;
    reach.lines = lines;
    const QTextCursor cursor = m_box.textCursor();
    for (const int position : {cursor.position(), cursor.anchor()})
        if (block.contains(position))
            reach.position = std::max(reach.position, position - block.position());
    return reach;
}

void LongLineLayout::layOut(ParagraphLayout &paragraph, const QTextBlock &block, Reach reach,
                            const QDeadlineTimer &deadline) {
    // A screen reader may ask for any line of Qt's layouts at any moment;
    // lines of our own it cannot ask for, and what the view needs of them
    // far down takes its time in slices.
    const bool screenReader = m_accessibilityActive || QAccessible::isActive();
    const QDeadlineTimer until = screenReader ? QDeadlineTimer(QDeadlineTimer::Forever) : deadline;
    const QDeadlineTimer overlongLimit =
        reach.lines == 0 ? deadline : QDeadlineTimer(atOnceMilliseconds);
    m_layingOut = true;
    paragraph.layOut(block, style(), reach, until, overlongLimit);
    m_layingOut = false;
    const int lines = paragraph.estimatedLines(style());
    if (block.lineCount() != lines)
        const_cast<QTextBlock &>(block).setLineCount(lines);
    postReport();
    if (!paragraph.isDone())
        m_slices.start();
}

void LongLineLayout::layOutSlice() {
    if (style().width <= 0)
        return; // until the box has a width
    const QDeadlineTimer deadline(sliceMilliseconds);
    for (ParagraphLayout &paragraph : m_paragraphs) {
        if (deadline.hasExpired())
            break;
        if (!paragraph.isDone())
            layOut(paragraph, document()->findBlock(paragraph.position()), Reach{}, deadline);
    }
}

void LongLineLayout::finish(bool overlongToo) {
    if (style().width <= 0)
        return;
    for (ParagraphLayout &paragraph : m_paragraphs)
        if (!paragraph.isDone() && (overlongToo || paragraph.overlong() == nullptr))
            layOut(paragraph, document()->findBlock(paragraph.position()), Reach{},
                   QDeadlineTimer(QDeadlineTimer::Forever));
}

void LongLineLayout::postReport() {
    if (m_reportPosted)
        return;
    m_reportPosted = true;
    QMetaObject::invokeMethod(this, &LongLineLayout::report, Qt::QueuedConnection);
}

void LongLineLayout::report() {
    m_reportPosted = false;
    m_scrollStale = false;
    Q_EMIT documentSizeChanged(documentSize());
    const bool layingOut = isLayingOut();
    if (m_wasLayingOut && !layingOut)
        Q_EMIT layoutFinished();
    m_wasLayingOut = layingOut;
}

LineStyle LongLineLayout::style() const {
    const QTextDocument &doc = *document();
    // Qt's layout of the box takes the viewport's width whenever it changes.
    const qreal width = m_box.viewport()->width() - 2 * doc.documentMargin();
    return {doc.defaultFont(), paintDevice(), doc.defaultTextOption(), std::max<qreal>(width, 0),
            doc.documentMargin()};
}

} // namespace main_window
