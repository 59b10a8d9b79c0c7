// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// Paste, Clear and the window's Filter over a fake window and clipboard.
class TestWindowCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pasteReplacesTheInputAndDisablesAdd_data();
    void pasteReplacesTheInputAndDisablesAdd();
    void pasteStillDisablesAddWhenAStepFails_data();
    void pasteStillDisablesAddWhenAStepFails();
    void clearEmptiesTheInputOnly_data();
    void clearEmptiesTheInputOnly();
    void clearSwallowsAFailingBox();
    void filterWritesTheInputOnce_data();
    void filterWritesTheInputOnce();
    void filterKeepsThePasteWhenTheWriteFails();
};
