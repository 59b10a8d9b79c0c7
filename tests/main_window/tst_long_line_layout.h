// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Paragraphs longer than LongLineLayout::kLongLine in the window's boxes:
/// laid out as far as they are shown, with Qt's own line breaks.
class TestLongLineLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void breaksLinesAsQtDoes_data();
    void breaksLinesAsQtDoes();
    void laysOutOnlyWhatIsShown();
    void followsTheCursorToTheEnd();
    void editsInsideALongLine();
};
