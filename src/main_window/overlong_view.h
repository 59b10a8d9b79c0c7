// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QTextBlock>

#include <functional>

class QMouseEvent;
class QPainter;
class QPlainTextEdit;
class QTextLayout;

namespace main_window {

class LongLineLayout;
class OverlongLines;

/// Shows the paragraphs of a box that Qt's text layout cannot hold
/// (OverlongLines): Qt sees them as having no lines, so this draws their
/// lines in view, with the selection and the cursor, and places clicks and
/// drags in them. Qt places the paragraphs after such a one too far down
/// while it is in view; those are drawn and clicked here too.
class OverlongView final : public QObject {
    Q_OBJECT

public:
    /// Shows `box`'s overlong paragraphs as `layout` lays them out; a child of
    /// `box`.
    OverlongView(QPlainTextEdit &box, LongLineLayout &layout);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A paragraph in view: its first line in view, that line's top, and the
    // bottom of the paragraph.
    struct Shown {
        QTextBlock block;
        const OverlongLines *lines = nullptr; // when it is overlong
        int firstLine = 0;
        qreal top = 0;
        qreal bottom = 0;
    };
    // Calls `visit` for each paragraph in view from the first overlong one
    // on, while it returns true.
    void forShown(const std::function<bool(const Shown &)> &visit) const;
    void paint(QPainter &painter, const Shown &shown) const;
    void paintLayout(QPainter &painter, QTextLayout &layout, int start, qreal top,
                     bool endsParagraph) const;
    int positionAt(const Shown &shown, QPointF point) const;
    bool press(const QMouseEvent &event, bool moving);

    QPlainTextEdit &m_box;
    QWidget &m_viewport;
    LongLineLayout &m_layout;
    bool m_dragging = false;
};

} // namespace main_window
