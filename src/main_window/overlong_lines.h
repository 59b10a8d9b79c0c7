// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "main_window/line_breaking.h"

#include <QDeadlineTimer>

#include <memory>
#include <vector>

class QTextLayout;

namespace main_window {

/// The lines of a paragraph that Qt's text layout cannot hold: its engine lays
/// no line out past about 2^26 characters, and places no line further down
/// than 2^25 pixels. They break as in Qt's own layout (line_breaking.h) but are
/// laid out a stretch of the paragraph at a time, each in a layout of its own
/// that is let go at once; what is kept is where each line starts and how far
/// down it is, twelve bytes a line, and one copy of the paragraph's text.
class OverlongLines {
public:
    /// The lines of the paragraph that `text` reads, laid out as `style` says.
    OverlongLines(std::unique_ptr<ParagraphText> text, std::unique_ptr<BreakOpportunities> breaks,
                  const LineStyle &style);
    ~OverlongLines();

    /// Takes over the lines laid out so far elsewhere: where each starts and
    /// how far down it is, where and how far down the next one starts, and
    /// the bottom of the last.
    void adopt(std::vector<int> starts, std::vector<double> tops, int nextStart, double nextTop,
               double bottom);

    /// Lays lines out until there are `lines` of them, then on until
    /// `deadline`, or to the paragraph's end; never past `limit`. A stretch at
    /// least is laid out each time.
    void layOut(int lines, const QDeadlineTimer &deadline, const QDeadlineTimer &limit);

    bool isDone() const { return m_done; }
    /// The lines laid out so far.
    int lineCount() const { return int(m_starts.size()); }
    /// Lines estimated for the whole paragraph from those laid out so far.
    int estimatedLineCount(int paragraphLength) const;

    int lineStart(int line) const { return m_starts[std::size_t(line)]; }
    int lineEnd(int line) const;
    double lineTop(int line) const { return m_tops[std::size_t(line)]; }
    /// How far down the bottom of the last line laid out is.
    double height() const { return m_bottom; }
    /// The line holding `position`, or -1 while it is not laid out yet.
    int lineAt(int position) const;
    /// The line at `y` pixels down (the first or the last line beyond them).
    int lineAtY(double y) const;

    /// The characters [from, to) of the paragraph, from a copy kept whole.
    QString text(int from, int to) const;
    /// Line `line` laid out alone, as it is drawn.
    std::unique_ptr<QTextLayout> lineLayout(int line) const;

private:
    void layOutStretch();

    std::unique_ptr<ParagraphText> m_text;
    std::unique_ptr<BreakOpportunities> m_breaks;
    LineStyle m_style;
    int m_length;
    std::vector<int> m_starts;
    std::vector<double> m_tops;
    int m_nextStart = 0;
    double m_nextTop = 0;
    double m_bottom = 0;
    bool m_done = false;
};

} // namespace main_window
