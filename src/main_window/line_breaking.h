// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextOption>

#include <cstdint>
#include <vector>

class QPaintDevice;
class QTextLayout;
class QTextLine;

namespace main_window {

/// How a box lays its lines out: its font, its paint device, its text option
/// and the width and margin of its lines.
struct LineStyle {
    QFont font;
    QPaintDevice *device = nullptr;
    QTextOption option;
    qreal width = 0;
    qreal margin = 0;
};

/// The text of one paragraph of a document, read a stretch at a time through
/// a cursor, so that a paragraph being laid out is never copied whole.
class ParagraphText {
public:
    /// The text of `block`, which must outlive this and stay unchanged.
    explicit ParagraphText(const QTextBlock &block);

    /// Reads the whole paragraph once and keeps it. A cursor placed in a
    /// paragraph whose layout holds no line has Qt's engine read all of it
    /// first (a copy, and four bytes a character while it reads): for such a
    /// paragraph one copy of ours serves every read instead.
    void keepWhole();

    /// Characters in the paragraph, its break not counted.
    int length() const { return m_length; }

    /// The characters [from, to) of the paragraph.
    QString slice(int from, int to) const;

private:
    QTextBlock m_block;
    int m_length;
    QString m_whole;
};

/// Where a line of a paragraph may end, as Qt's text layout decides: where a
/// breakable space begins (a no-break space is none), where the Unicode line
/// breaking rules allow a break (Korean letters only at spaces, as Qt
/// tailors them), and at the paragraph's end. Found a stretch at a time, just
/// ahead of the lines asked about, which must go forwards.
class BreakOpportunities {
public:
    /// The opportunities of `text`, which must outlive this.
    explicit BreakOpportunities(const ParagraphText &text);

    /// Whether a line that starts at `from` may end somewhere in (from, to].
    bool anyAfter(int from, int to);

    int paragraphLength() const { return m_text.length(); }

private:
    void findFrom(int start);

    const ParagraphText &m_text;
    // One bit for each position in [m_first, m_end), m_first a multiple of 64.
    std::vector<std::uint64_t> m_bits;
    int m_first = 0;
    int m_end = 0;
    std::vector<unsigned char> m_buffer;
};

/// Where the line after `line` begins when `line` begins `top` pixels down,
/// as Qt's own layout places lines.
qreal nextLineTop(const QTextLine &line, qreal top);

/// Lines estimated for a whole paragraph that has `lines` laid out and
/// `charactersLeft` characters to go, at `linesPerCharacter` lines each so
/// far: rather too many than too few, as Qt keeps the view within them.
int estimateLines(int lines, int charactersLeft, double linesPerCharacter);

/// Lays `line` of `layout` out at `width`, ending where the layout's wrap mode
/// (WrapAtWordBoundaryOrAnywhere or WrapAnywhere) would end it, in time that
/// grows with the line, not with the rest of its paragraph. Qt breaks the
/// whole run of a word each time it tries a line inside that word: in a run
/// of a million characters without a place to break, that is thirty thousand
/// times a million steps. Here such a line is broken anywhere at once, as
/// Qt's own layout ends up doing, and Qt's word wrapping lays out every
/// line that holds a place to break, so its lines are Qt's own.
/// `layout` holds the paragraph's text from `offset` on.
void breakLine(QTextLayout &layout, QTextLine &line, qreal width, BreakOpportunities &breaks,
               int offset);

} // namespace main_window
