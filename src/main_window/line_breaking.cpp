// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/line_breaking.h"

#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextLayout>

#include <algorithm>
#include <bit>
#include <cmath>

namespace main_window {

namespace {

// Positions whose opportunities are found at a time. Each read of the
// document costs a walk over the lines laid out so far, so reads are few.
constexpr int stretchLength = 256 * 1024;

// Characters read on either side of a stretch: the line breaking rules look
// at a few characters around a position (a run of spaces, a number with its
// signs), far fewer than this in any text but a contrived one.
constexpr int contextLength = 512;

// A word of more characters than this is wider than any line of the box.
constexpr int wordReach = 1024;

constexpr int bitsPerWord = 64;

// Korean letters that Qt's layout breaks only at spaces, as words of letters.
bool isKoreanLetter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0x1100 && u <= 0x11FF) ||
           (u >= 0xA960 && u <= 0xA97F) || (u >= 0xD7B0 && u <= 0xD7FF) ||
           (u >= 0x3130 && u <= 0x318F);
}

bool isBreakableSpace(QChar c) {
    return c.isSpace() && c.decompositionTag() != QChar::NoBreak;
}

} // namespace

ParagraphText::ParagraphText(const QTextBlock &block)
    : m_block(block)
    , m_length(block.length() - 1) {}

void ParagraphText::keepWhole() {
    if (m_whole.isNull())
        m_whole = m_block.text();
}

QString ParagraphText::slice(int from, int to) const {
    if (!m_whole.isNull())
        return m_whole.sliced(from, to - from);
    QTextCursor cursor(m_block);
    cursor.setPosition(m_block.position() + from);
    cursor.setPosition(m_block.position() + to, QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

BreakOpportunities::BreakOpportunities(const ParagraphText &text)
    : m_text(text) {}

bool BreakOpportunities::anyAfter(int from, int to) {
    to = std::min(to, paragraphLength());
    if (to <= from)
        return false;
    const int needed = (from + 1) / bitsPerWord * bitsPerWord;
    if (needed < m_first || needed > m_end) {
        m_bits.clear();
        m_first = m_end = needed;
    } else if (needed - m_first >= stretchLength) {
        // What lies behind the line is asked about no more.
        m_bits.erase(m_bits.begin(), m_bits.begin() + (needed - m_first) / bitsPerWord);
        m_first = needed;
    }
    while (m_end <= to)
        findFrom(m_end);
    const int last = to - m_first;
    for (int bit = from + 1 - m_first; bit <= last;) {
        const std::uint64_t word = m_bits[bit / bitsPerWord] >> (bit % bitsPerWord);
        if (word != 0)
            return bit + std::countr_zero(word) <= last;
        bit = (bit / bitsPerWord + 1) * bitsPerWord;
    }
    return false;
}

void BreakOpportunities::findFrom(int start) {
    const int length = paragraphLength();
    const int end = std::min(length + 1, start + stretchLength);
    const int readFrom = std::max(0, start - contextLength);
    const int readTo = std::min(length, end + contextLength);
    const QString text = m_text.slice(readFrom, readTo);
    m_bits.resize((end - m_first + bitsPerWord - 1) / bitsPerWord, 0);
    const auto set = [&](int position) {
        const int bit = position - m_first;
        m_bits[bit / bitsPerWord] |= std::uint64_t(1) << (bit % bitsPerWord);
    };
    for (int position = start; position < end; ++position)
        if (position == length || isBreakableSpace(text[position - readFrom]))
            set(position);

    m_buffer.resize(std::size_t(text.size()) + 1);
    QTextBoundaryFinder rules(QTextBoundaryFinder::Line, text.constData(), text.size(),
                              m_buffer.data(), qsizetype(m_buffer.size()));
    rules.setPosition(start - readFrom);
    qsizetype at = rules.isAtBoundary() ? rules.position() : rules.toNextBoundary();
    for (; at >= 0 && readFrom + at < end; at = rules.toNextBoundary()) {
        // The end of what was read is no boundary unless the paragraph ends there.
        if (at == text.size() && readTo < length)
            break;
        if (at > 0 && at < text.size() && isKoreanLetter(text[at]) && isKoreanLetter(text[at - 1]))
            continue;
        set(readFrom + int(at));
    }
    m_end = end;
}

qreal nextLineTop(const QTextLine &line, qreal top) {
    top += line.height();
    if (line.leading() < 0)
        top += std::ceil(line.leading());
    return top;
}

int estimateLines(int lines, int charactersLeft, double linesPerCharacter) {
    // How much more than the lines laid out so far suggest the rest takes.
    constexpr double margin = 1.1;
    return lines + 1 + int(std::ceil(charactersLeft * linesPerCharacter * margin));
}

void breakLine(QTextLayout &layout, QTextLine &line, qreal width, BreakOpportunities &breaks,
               int offset) {
    QTextOption option = layout.textOption();
    const QTextOption::WrapMode mode = option.wrapMode();
    if (mode != QTextOption::WrapAtWordBoundaryOrAnywhere) {
        // Qt's own breaking is linear in these modes.
        line.setLineWidth(width);
        return;
    }
    const auto layOut = [&](QTextOption::WrapMode wrap) {
        if (option.wrapMode() != wrap) {
            option.setWrapMode(wrap);
            layout.setTextOption(option);
        }
        line.setLineWidth(width);
    };
    const int start = offset + line.textStart();
    if (breaks.anyAfter(start, start + wordReach)) {
        // The line's first word is short: Qt's word wrapping reads on to the
        // end of the word that does not fit, once for each run it meets.
        layOut(mode);
    } else {
        // The line starts inside a run too wide for it, which Qt breaks
        // anywhere: unless a word ends inside the line after all (narrow or
        // joining characters), so it is.
        layOut(QTextOption::WrapAnywhere);
        const int end = start + line.textLength();
        if (end < breaks.paragraphLength() && breaks.anyAfter(start, end))
            layOut(mode);
    }
    if (option.wrapMode() != mode) {
        option.setWrapMode(mode);
        layout.setTextOption(option);
    }
}

} // namespace main_window
