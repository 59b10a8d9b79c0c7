#pragma once

#include <QObject>

/// Paste and Clear over a fake window and clipboard.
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
};
