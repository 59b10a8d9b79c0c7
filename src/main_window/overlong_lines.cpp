// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/overlong_lines.h"

#include "main_window/line_breaking.h"

#include <QTextLayout>

#include <algorithm>

namespace main_window {

namespace {

// Characters laid out in one layout of a stretch.
constexpr int stretchLength = 64 * 1024;

// Lines starting this near the end of a stretch are left to the next one,
// which reads on past where their words end.
constexpr int stretchMargin = 4 * 1024;

} // namespace

// The length is read through m_text, since `text` has been moved from by then; m_text is declared
// ahead of m_length and so is set first.
OverlongLines::OverlongLines(std::unique_ptr<ParagraphText> text,
                             std::unique_ptr<BreakOpportunities> breaks, const LineStyle &style)
    : m_text(std::move(text))
    , m_breaks(std::move(breaks))
    , m_style(style)
    , m_length(m_text->length()) {
    m_text->keepWhole();
}

OverlongLines::~OverlongLines() = default;

void OverlongLines::adopt(std::vector<int> starts, std::vector<double> tops, int nextStart,
                          double nextTop, double bottom) {
    m_starts = std::move(starts);
    m_tops = std::move(tops);
    m_nextStart = nextStart;
    m_nextTop = nextTop;
    m_bottom = bottom;
}

// The clocks are read between stretches, so one stretch can overrun them. With `lines` at 0 either
// clock stops it; with 40, an expired deadline still lets it go on to 40 lines, unless `limit`
// ends it first.
void OverlongLines::layOut(int lines, const QDeadlineTimer &deadline, const QDeadlineTimer &limit) {
    while (!m_done && !limit.hasExpired() && !(lineCount() >= lines && deadline.hasExpired()))
        layOutStretch();
}

// The lines per character so far are carried over to the rest: 100 lines over 50,000 characters
// give 0.002 a character. With no character laid out there is nothing to divide by.
int OverlongLines::estimatedLineCount(int paragraphLength) const {
    if (m_done || m_nextStart <= 0)
        return std::max(1, lineCount());
    return estimateLines(lineCount(), paragraphLength - m_nextStart,
                         double(lineCount()) / m_nextStart);
}

QString OverlongLines::text(int from, int to) const {
    return m_text->slice(from, to);
}

std::unique_ptr<QTextLayout> OverlongLines::lineLayout(int line) const {
    auto layout = std::make_unique<QTextLayout>(text(lineStart(line), lineEnd(line)), m_style.font,
                                                m_style.device);
    QTextOption option = m_style.option;
    // The text is cut to one line already, so it must not be broken again.
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->beginLayout();
    QTextLine textLine = layout->createLine();
    textLine.setLeadingIncluded(true);
    textLine.setLineWidth(m_style.width);
    textLine.setPosition(QPointF(m_style.margin, 0));
    layout->endLayout();
    return layout;
}

int OverlongLines::lineEnd(int line) const {
    return line + 1 < lineCount() ? lineStart(line + 1) : m_nextStart;
}

int OverlongLines::lineAt(int position) const {
    if (m_starts.empty() || (position >= m_nextStart && !(m_done && position == m_length)))
        return -1;
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return int(after - m_starts.begin()) - 1;
}

int OverlongLines::lineAtY(double y) const {
    const auto after = std::upper_bound(m_tops.begin(), m_tops.end(), y);
    return std::max(0, int(after - m_tops.begin()) - 1);
}

void OverlongLines::layOutStretch() {
    const int from = m_nextStart;
    const int to = std::min(m_length, from + stretchLength);
    const bool last = to == m_length;
    // A first stretch of 65,536 characters takes only lines that start before 61,440; the next
    // stretch begins where the last taken line ended. At the paragraph's end the bound is out of
    // reach, so no line is left over.
    const int lastStart = last ? m_length + 1 : to - stretchMargin;
    QTextLayout layout(m_text->slice(from, to), m_style.font, m_style.device);
    layout.setTextOption(m_style.option);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            // Running out of lines ends the paragraph only in the last stretch.
            m_done = last;
            break;
        }
        if (from + line.textStart() >= lastStart)
            break;
        line.setLeadingIncluded(true);
        breakLine(layout, line, m_style.width, *m_breaks, from);
        m_starts.push_back(from + line.textStart());
        m_tops.push_back(m_nextTop);
        m_bottom = m_nextTop + line.height();
        m_nextTop = nextLineTop(line, m_nextTop);
        m_nextStart = from + line.textStart() + line.textLength();
    }
    layout.endLayout();
    // Only layOutStretch reads the breaks, and layOut does not call it once done.
    if (m_done)
        m_breaks.reset();
}

} // namespace main_window
