// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "main_window/paragraph_layouts.h"

#include <QAccessible>
#include <QPlainTextDocumentLayout>
#include <QTimer>

class QPlainTextEdit;

namespace main_window {

class OverlongLines;
struct LineStyle;

/// The whole lines that `box` shows at once, one at least.
int shownLineCount(const QPlainTextEdit &box);

/// The document layout of a multi-line box that lays a paragraph of any
/// length out whole, with Qt's own line breaks, in time that grows with its
/// length. Qt's layout reads a run without a place to break again for every
/// line it tries in it: a pasted line of 1 MB took it 73 s. A paragraph
/// longer than longParagraphLength characters is laid out here instead (ParagraphLayout):
/// at once when that takes under atOnceMilliseconds, else as far as the box
/// shows it and the cursor reaches, and the rest in slices from the event
/// loop, so the window keeps painting. Until its layout is done the scroll
/// bar's range is estimated from its length. A key that moves the cursor by
/// lines or pages waits for the rest of the layout (LongLineKeys), so that
/// cursor movement, PageUp and PageDown see the whole paragraph, as in a
/// plain box; with assistive technology on, paragraphs are laid out at once,
/// since a screen reader may read any line of them at any moment.
///
/// A paragraph that Qt's text layout cannot hold (over about 2^26 characters,
/// or lines further down than its coordinates reach) is laid out in lines of
/// its own (OverlongLines) and shown by OverlongView; Qt sees it as having no
/// lines.
///
/// A change of size is posted, never reported from inside a size query: Qt
/// asks for a paragraph's size again while it handles the report.
class LongLineLayout final : public QPlainTextDocumentLayout,
                             private QAccessible::ActivationObserver {
    Q_OBJECT

public:
    /// Paragraphs longer than this are laid out here. Qt lays out one of this
    /// length in a few milliseconds at worst.
    static constexpr int longParagraphLength = 10'000;
    /// A paragraph that takes longer than this is laid out in slices.
    static constexpr int atOnceMilliseconds = 100;

    /// A layout of `document` as `box` shows it; both must outlive it.
    LongLineLayout(QTextDocument &document, QPlainTextEdit &box);
    ~LongLineLayout() override;

    /// Gives `box` a document of its own laid out this way.
    static LongLineLayout &install(QPlainTextEdit &box);
    /// The layout of `box`'s document if it is one of these, else nullptr.
    static LongLineLayout *of(const QPlainTextEdit &box);

    QRectF blockBoundingRect(const QTextBlock &block) const override;

    /// Whether a long paragraph still waits for the rest of its layout.
    bool isLayingOut() const { return m_paragraphs.anyUndone(); }
    /// Lays every long paragraph out to its end now.
    void finishLayout() { finish(true); }
    /// Lays the paragraphs that Qt's cursor moves through out to their ends
    /// now, and reports their size at once.
    void finishForCursor();

    /// The lines of `block` when Qt's layout cannot hold it, else nullptr.
    const OverlongLines *overlongLines(const QTextBlock &block) const;
    /// Whether some paragraph's lines are such.
    bool hasOverlongLines() const { return m_paragraphs.anyOverlong(); }

Q_SIGNALS:
    /// Every long paragraph is laid out, after some waited for the rest of
    /// their layout (posted, like the size change).
    void layoutFinished();

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    void accessibilityActiveChanged(bool active) override;

    bool isLong(const QTextBlock &block) const;
    void addLongParagraphs(const QTextBlock &first, const QTextBlock &last);
    void noticeRelayout();
    void restart(ParagraphLayout &paragraph);

    Reach reachNeeded(const QTextBlock &block) const;
    void layOut(ParagraphLayout &paragraph, const QTextBlock &block, Reach reach,
                const QDeadlineTimer &deadline);
    void layOutSlice();
    void finish(bool overlongToo);
    void postReport();
    void report();
    LineStyle style() const;

    QPlainTextEdit &m_box;
    ParagraphLayouts m_paragraphs;
    QTimer m_slices;
    bool m_layingOut = false;
    // What the last activation change said. QAccessible::setActive() tells
    // the observers without changing QAccessible::isActive() where the
    // platform has no accessibility of its own (offscreen), so both count.
    bool m_accessibilityActive = false;
    bool m_reportPosted = false;
    // Whether a report saw a paragraph waiting for its layout.
    bool m_wasLayingOut = false;
    // The whole text was replaced: the scroll bar still shows the old one's
    // place until Qt has taken the new one in.
    bool m_scrollStale = false;
};

} // namespace main_window
