// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// The window's layout, its initial states, the focus, and the four events on
/// the real Form1 with the real clipboard of the platform.
class TestForm1 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlsMatchTheLayout_data();
    void controlsMatchTheLayout();
    void windowHasAFixedBorderAndNoMaximizeBox();
    void buttonsAreNeverDefaultAndCarryNoAccessKey();
    void multiLineBoxesScrollVerticallyAndWrap();
    void longLineWrapsWithoutSpaces();
    void textBoxesAloneHaveAccessibleNames();
    void countBoxIsDrawnAboveItsLabel();
    void focusStartsInTheInputBox();
    void tabFollowsTheTabOrder_data();
    void tabFollowsTheTabOrder();
    void addButtonFollowsItsStateTable_data();
    void addButtonFollowsItsStateTable();
    void pasteTakesTheClipboardTextUnchanged_data();
    void pasteTakesTheClipboardTextUnchanged();
    void pasteOfNoTextEmptiesTheInput_data();
    void pasteOfNoTextEmptiesTheInput();
    void doubleClickClearsWithoutSelecting_data();
    void doubleClickClearsWithoutSelecting();
    void singleClickKeepsTheText();
    void undoTakesACommandBackWhole_data();
    void undoTakesACommandBackWhole();
    void commandRightAfterAnUndoWorksOnTheUndoneText_data();
    void commandRightAfterAnUndoWorksOnTheUndoneText();
};
