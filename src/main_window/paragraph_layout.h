// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDeadlineTimer>
#include <QRectF>

#include <memory>

class QTextBlock;
class QTextLayout;

namespace main_window {

class BreakOpportunities;
class OverlongLines;
class ParagraphText;
struct LineStyle;

/// How far a paragraph must be laid out: `lines` lines, and past the position
/// `position` in it (-1 for none), each with lines to spare after it.
struct Reach {
    int lines = 0;
    int position = -1;
};

/// The layout of one long paragraph, made a part at a time: into its block's
/// own layout, which is kept open between parts, or, when Qt's layout cannot
/// hold it, into OverlongLines. Lines break as line_breaking.h says.
class ParagraphLayout {
public:
    /// The layout of the paragraph of `length` characters at `position`,
    /// nothing laid out yet.
    ParagraphLayout(int position, int length);
    ParagraphLayout(ParagraphLayout &&) noexcept;
    ParagraphLayout &operator=(ParagraphLayout &&) noexcept;
    ~ParagraphLayout();

    int position() const { return m_position; }
    int length() const { return m_length; }
    /// The paragraph moved by `distance` characters with an edit before it.
    void moveBy(int distance) { m_position += distance; }

    bool isStarted() const { return m_started; }
    bool isDone() const { return m_done; }
    /// Whether what is laid out no longer holds: the width of `style` is not
    /// the one laid out at, or Qt cleared `block`'s layout since.
    bool isStale(const QTextBlock &block, const LineStyle &style) const;

    /// Forgets what is laid out of `block`, this paragraph's block, which
    /// must be unchanged since: its layout, when left open between parts, is
    /// ended first, so that a new start or Qt's own layout meets it ended.
    void reset(const QTextBlock &block);

    /// Lays `block` out as `style` says until `reach` is reached and then
    /// `deadline` has passed, or to its end. Overlong lines, which neither
    /// the cursor nor Qt needs, stop at `overlongLimit` in any case.
    void layOut(const QTextBlock &block, const LineStyle &style, Reach reach,
                const QDeadlineTimer &deadline, const QDeadlineTimer &overlongLimit);

    /// Lines of the whole paragraph, estimated from its length until it is
    /// laid out; rather too many than too few, as Qt keeps the view within
    /// them.
    int estimatedLines(const LineStyle &style) const;
    /// The paragraph's rectangle as Qt's layout gives it; `last` when it ends
    /// the document, which adds the bottom margin.
    QRectF rect(const LineStyle &style, bool last) const;

    /// Its lines when Qt's layout cannot hold it, else nullptr.
    const OverlongLines *overlong() const { return m_overlong.get(); }

private:
    void start(const QTextBlock &block, const LineStyle &style);
    void endOpenLayout(QTextLayout &layout);
    void layOutBlock(const QTextBlock &block, const LineStyle &style, Reach reach,
                     const QDeadlineTimer &deadline, const QDeadlineTimer &overlongLimit);
    void layOutOverlong(Reach reach, const QDeadlineTimer &deadline,
                        const QDeadlineTimer &overlongLimit);
    void makeOverlong(const QTextBlock &block, const LineStyle &style);

    int m_position;
    int m_length; // its break not counted
    bool m_started = false;
    bool m_inLayout = false; // its block's layout is begun and not ended
    bool m_done = false;
    qreal m_width = 0;
    int m_lines = 0;
    int m_end = 0; // where the last line laid out ends
    qreal m_nextTop = 0;
    qreal m_bottom = 0;
    qreal m_right = 0;
    std::unique_ptr<ParagraphText> m_text;
    std::unique_ptr<BreakOpportunities> m_breaks;
    std::unique_ptr<OverlongLines> m_overlong;
};

} // namespace main_window
