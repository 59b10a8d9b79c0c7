// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Declares the tests that run the filter step against a fake window and check its controls; the
// _data slots supply the rows for their namesakes.
class TestFilterCommand : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsCodeList_data();
    void showsCodeList();
    void callsInOrder();
    void engineFailureKeepsText_data();
    void engineFailureKeepsText();
    void controlFailures_data();
    void controlFailures();
    void rerunGivesSameList_data();
    void rerunGivesSameList();
    void longSingleLine();
};
