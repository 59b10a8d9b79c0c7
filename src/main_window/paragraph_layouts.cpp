// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/paragraph_layouts.h"

#include <QTextDocument>

#include <algorithm>

namespace main_window {

namespace {

// The first of `layouts` (in document order) that is not before `position`.
template<typename Layouts> auto firstFrom(Layouts &layouts, int position) {
    return std::lower_bound(
        layouts.begin(), layouts.end(), position,
        [](const ParagraphLayout &layout, int at) { return layout.position() < at; });
}

} // namespace

ParagraphLayout &ParagraphLayouts::of(const QTextBlock &block) {
    const auto at = firstFrom(m_layouts, block.position());
    const int length = block.length() - 1;
    if (at == m_layouts.end() || at->position() != block.position())
        return *m_layouts.insert(at, ParagraphLayout(block.position(), length));
    if (at->length() != length)
        *at = ParagraphLayout(block.position(), length);
    return *at;
}

const ParagraphLayout *ParagraphLayouts::find(const QTextBlock &block) const {
    const auto at = firstFrom(m_layouts, block.position());
    return at != m_layouts.end() && at->position() == block.position() ? &*at : nullptr;
}

ParagraphLayouts::Change ParagraphLayouts::takeChange(const QTextDocument &document, int from,
                                                      int charsRemoved, int charsAdded) {
    Change change;
    change.wholeText = from == 0 && charsRemoved >= m_characterCount - 1;
    // Qt counts the document's last paragraph end in an edit that removes or
    // adds the whole text, but not in its length, which never drops below 1.
    if (change.wholeText) {
        m_layouts.clear(); // their paragraphs went with their layouts
    } else if (document.characterCount() - m_characterCount != charsAdded - charsRemoved) {
        // The same paragraphs, to be laid out anew: a layout left open
        // between parts is ended while its paragraph is at hand.
        for (ParagraphLayout &layout : m_layouts) {
            const QTextBlock block = document.findBlock(layout.position());
            if (block.position() == layout.position() && block.length() - 1 == layout.length())
                layout.reset(block);
        }
        m_layouts.clear();
    } else {
        std::erase_if(m_layouts, [&](const ParagraphLayout &layout) {
            return layout.position() + layout.length() >= from &&
                   layout.position() <= from + charsRemoved;
        });
        for (ParagraphLayout &layout : m_layouts)
            if (layout.position() > from)
                layout.moveBy(charsAdded - charsRemoved);
    }
    change.first = document.findBlock(from);
    change.last = document.findBlock(from + charsAdded);
    if (!change.last.isValid())
        change.last = document.lastBlock();
    const QTextBlock changeEnd =
        document.findBlock(std::max(0, from + charsRemoved + charsAdded - 1));
    change.insideOneParagraph = change.first == changeEnd && document.blockCount() == m_blockCount;
    m_blockCount = document.blockCount();
    m_characterCount = document.characterCount();
    return change;
}

bool ParagraphLayouts::anyUndone() const {
    return std::any_of(m_layouts.begin(), m_layouts.end(),
                       [](const ParagraphLayout &layout) { return !layout.isDone(); });
}

bool ParagraphLayouts::anyOverlong() const {
    return std::any_of(m_layouts.begin(), m_layouts.end(),
                       [](const ParagraphLayout &layout) { return layout.overlong() != nullptr; });
}

} // namespace main_window
