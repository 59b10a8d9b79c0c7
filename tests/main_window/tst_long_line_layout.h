// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Paragraphs longer than LongLineLayout::longParagraphLength in the window's input box,
/// side by side with a plain QPlainTextEdit of the same size, font and wrap
/// mode: laid out whole, with Qt's own line breaks, in slices when long; the
/// cursor's keys and a screen reader's questions get what a plain box gives.
class TestLongLineLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void breaksLinesAsQtDoes_data();
    void breaksLinesAsQtDoes();
    void laysALongLineOutWholeInSlices();
    void keysMoveAsInAPlainBox_data();
    void keysMoveAsInAPlainBox();
    void screenReaderGetsTheLineAtAnOffset_data();
    void screenReaderGetsTheLineAtAnOffset();
    void screenReaderReadsALongLineToItsEnd();
    void newTextShowsFromItsTop();
    void paragraphLaidOutAnewWhileInSlices_data();
    void paragraphLaidOutAnewWhileInSlices();
    void editsInsideALongLine();
    void paragraphTooLongForQtIsShownAndMovedIn();
    void readOnlyBoxKeepsAParagraphTooLongForQt_data();
    void readOnlyBoxKeepsAParagraphTooLongForQt();
};
