// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/paragraph_layout.h"

#include "main_window/line_breaking.h"
#include "main_window/overlong_lines.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace main_window {

namespace {

// Lines laid out beyond what the box shows or the cursor needs, so that the
// next steps of scrolling or moving find them ready.
constexpr int spareLines = 64;

// The lines `reach` asks for, with lines to spare; none when it asks for none.
int linesWanted(Reach reach) {
    return reach.lines > 0 ? reach.lines + spareLines : 0;
}

// Qt keeps a line's place in 26.6 fixed point: 2^25 pixels at most.
constexpr qreal largestTop = 33'554'000;

// Qt's engine lays no line out past about 2^26 characters in one paragraph
// (68 M in Qt 6.4): such a paragraph goes straight to lines of our own.
constexpr int overlongLength = 1 << 26;

qreal lineSpacingOf(const LineStyle &style) {
    return QFontMetricsF(style.font, style.device).lineSpacing();
}

} // namespace

ParagraphLayout::ParagraphLayout(int position, int length)
    : m_position(position)
    , m_length(length) {}

ParagraphLayout::ParagraphLayout(ParagraphLayout &&) noexcept = default;
ParagraphLayout &ParagraphLayout::operator=(ParagraphLayout &&) noexcept = default;
ParagraphLayout::~ParagraphLayout() = default;

bool ParagraphLayout::isStale(const QTextBlock &block, const LineStyle &style) const {
    return m_started &&
           (style.width != m_width || (!m_overlong && block.layout()->lineCount() != m_lines));
}

void ParagraphLayout::reset(const QTextBlock &block) {
    if (m_inLayout)
        endOpenLayout(*block.layout());
    *this = ParagraphLayout(m_position, m_length);
}

void ParagraphLayout::endOpenLayout(QTextLayout &layout) {
    // Lets its shaping go.
    layout.setCacheEnabled(false);
    layout.endLayout();
    m_inLayout = false;
}

void ParagraphLayout::layOut(const QTextBlock &block, const LineStyle &style, Reach reach,
                             const QDeadlineTimer &deadline, const QDeadlineTimer &overlongLimit) {
    if (!m_started || isStale(block, style))
        start(block, style);
    if (m_overlong)
        layOutOverlong(reach, deadline, overlongLimit);
    else
        layOutBlock(block, style, reach, deadline, overlongLimit);
    if (m_done && !m_overlong) {
        m_breaks.reset();
        m_text.reset();
    }
}

int ParagraphLayout::estimatedLines(const LineStyle &style) const {
    if (m_overlong)
        return m_overlong->estimatedLineCount(m_length);
    if (m_done)
        return std::max(1, m_lines);
    if (style.width <= 0)
        return 1;
    const double perCharacter =
        m_end > 0 ? double(m_lines) / m_end
                  : QFontMetricsF(style.font, style.device).averageCharWidth() / style.width;
    return estimateLines(m_lines, m_length - m_end, perCharacter);
}

QRectF ParagraphLayout::rect(const LineStyle &style, bool last) const {
    const qreal lastMargin = last ? style.margin : 0;
    if (m_overlong) {
        // No width: Qt then never looks for the cursor's line, which it has
        // none of, in it. Lines not laid out yet are counted as estimated.
        const int missing = std::max(0, estimatedLines(style) - m_overlong->lineCount());
        return QRectF(0, 0, 0, m_overlong->height() + missing * lineSpacingOf(style) + lastMargin);
    }
    if (m_lines == 0)
        return QRectF(0, 0, 0, lineSpacingOf(style) + lastMargin);
    return QRectF(0, 0, m_right + style.margin, m_bottom + lastMargin);
}

void ParagraphLayout::start(const QTextBlock &block, const LineStyle &style) {
    reset(block);
    m_started = true;
    m_width = style.width;
    m_text = std::make_unique<ParagraphText>(block);
    m_breaks = std::make_unique<BreakOpportunities>(*m_text);
    QTextLayout &layout = *block.layout();
    layout.clearLayout();
    if (m_length >= overlongLength) {
        makeOverlong(block, style);
        return;
    }
    // The layout is kept open, its shaping with it, to go on from where it
    // stopped; and kept shaped once done, since shaping it again for every
    // paint would read the whole paragraph each time.
    layout.setCacheEnabled(true);
    layout.setTextOption(style.option);
    layout.beginLayout();
    m_inLayout = true;
}

void ParagraphLayout::layOutBlock(const QTextBlock &block, const LineStyle &style, Reach reach,
                                  const QDeadlineTimer &deadline,
                                  const QDeadlineTimer &overlongLimit) {
    QTextLayout &layout = *block.layout();
    int linesNeeded = linesWanted(reach);
    bool pastPosition = m_end > reach.position;
    for (int sinceClock = 0;; ++sinceClock) {
        if (m_lines >= linesNeeded && pastPosition && sinceClock % 16 == 0 && deadline.hasExpired())
            return;
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            layout.endLayout();
            m_inLayout = false;
            m_done = true;
            return;
        }
        line.setLeadingIncluded(true);
        breakLine(layout, line, style.width, *m_breaks, 0);
        if ((line.textLength() == 0 && line.textStart() < m_length) ||
            m_nextTop + line.height() > largestTop) {
            // Qt's engine holds no line of this paragraph, or no more of them.
            makeOverlong(block, style);
            layOutOverlong(reach, deadline, overlongLimit);
            return;
        }
        line.setPosition(QPointF(style.margin, m_nextTop));
        m_right = std::max(m_right, line.x() + std::max(line.width(), line.naturalTextWidth()));
        m_bottom = std::max(m_bottom, line.y() + line.height());
        m_nextTop = nextLineTop(line, line.y());
        ++m_lines;
        m_end = line.textStart() + line.textLength();
        if (!pastPosition && m_end > reach.position) {
            // The cursor's line, with lines to spare after it.
            pastPosition = true;
            linesNeeded = std::max(linesNeeded, m_lines + spareLines);
        }
    }
}

void ParagraphLayout::layOutOverlong(Reach reach, const QDeadlineTimer &deadline,
                                     const QDeadlineTimer &overlongLimit) {
    m_overlong->layOut(linesWanted(reach), deadline, overlongLimit);
    m_done = m_overlong->isDone();
}

void ParagraphLayout::makeOverlong(const QTextBlock &block, const LineStyle &style) {
    QTextLayout &layout = *block.layout();
    std::vector<int> starts(static_cast<std::size_t>(m_lines));
    std::vector<double> tops(static_cast<std::size_t>(m_lines));
    for (int i = 0; i < m_lines; ++i) {
        starts[std::size_t(i)] = layout.lineAt(i).textStart();
        tops[std::size_t(i)] = layout.lineAt(i).y();
    }
    if (m_inLayout)
        endOpenLayout(layout);
    layout.clearLayout();
    m_overlong = std::make_unique<OverlongLines>(std::move(m_text), std::move(m_breaks), style);
    m_overlong->adopt(std::move(starts), std::move(tops), m_end, m_nextTop, m_bottom);
}

} // namespace main_window
