// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPlainTextDocumentLayout>

#include <vector>

class QPlainTextEdit;
class QTextLayout;
class QTextLine;

namespace main_window {

/// The document layout of a multi-line box that stays quick for lines of any
/// length. Qt lays a paragraph out whole, whenever any of it is shown, at a
/// cost that grows faster than its length (with the square of it for a run
/// without spaces). A paragraph longer than kLongLine characters is laid out
/// here instead, only as far as the box shows it and the cursor reaches, and
/// further as the user scrolls or moves on; each line still breaks at the
/// last place where a line may break, inside a word only when the word is
/// longer than the line. Shorter paragraphs are laid out by Qt as before.
class LongLineLayout final : public QPlainTextDocumentLayout {
public:
    /// Paragraphs longer than this are laid out on demand. Qt lays out one of
    /// this length in a few milliseconds at worst.
    static constexpr int kLongLine = 10'000;

    /// A layout of `document` as `box` shows it; both must outlive it.
    LongLineLayout(QTextDocument &document, QPlainTextEdit &box);

    /// Gives `box` a document of its own laid out this way.
    static void install(QPlainTextEdit &box);

    QRectF blockBoundingRect(const QTextBlock &block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    /// How far a long paragraph must be laid out: `lines` lines at least, and
    /// past the text position `position` (in the paragraph) with some lines
    /// to spare.
    struct Reach {
        int lines = 0;
        int position = -1;
    };

    static bool isLong(const QTextBlock &block);
    Reach reachNeeded(const QTextBlock &block) const;
    void layOutTo(const QTextBlock &block, Reach reach);
    void breakLine(QTextLayout &layout, QTextLine &line, QStringView rest, bool restEndsParagraph);
    qreal lineWidth() const;

    QPlainTextEdit &m_box;
    int m_blockCount = 1;
    std::vector<unsigned char> m_breakBuffer;
};

} // namespace main_window
