// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "main_window/paragraph_layout.h"

#include <QTextBlock>

#include <vector>

class QTextDocument;

namespace main_window {

/// The layouts of a document's long paragraphs, in document order, kept in
/// step with its edits.
class ParagraphLayouts {
public:
    /// The layout of `block`; a block that changed since gets a new one.
    ParagraphLayout &of(const QTextBlock &block);
    /// The layout of `block` if it has one, else nullptr.
    const ParagraphLayout *find(const QTextBlock &block) const;
    /// What a change of `document` reported to its layout is, and where.
    struct Change {
        QTextBlock first; // the first paragraph it touches
        QTextBlock last;  // the last paragraph of the text it adds
        bool insideOneParagraph = false;
        bool wholeText = false; // it replaced the whole text
    };
    /// Takes in a change of `document`: forgets the layouts of the
    /// paragraphs it touches, their breaks included, and moves those after
    /// it; every layout when it is no edit (a new font or text option, which
    /// Qt reports as every character changed).
    Change takeChange(const QTextDocument &document, int from, int charsRemoved, int charsAdded);

    bool anyUndone() const;
    bool anyOverlong() const;

    auto begin() { return m_layouts.begin(); }
    auto end() { return m_layouts.end(); }

private:
    std::vector<ParagraphLayout> m_layouts;
    int m_blockCount = 1;
    int m_characterCount = 1;
};

} // namespace main_window
