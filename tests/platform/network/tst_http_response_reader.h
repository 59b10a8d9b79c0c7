// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// The answer reader on bytes as a connection delivers them.
class TestHttpResponseReader : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsWholeAnswers_data();
    void readsWholeAnswers();
    void brokenAnswersFailWithTheirOwnKind_data();
    void brokenAnswersFailWithTheirOwnKind();
    void failuresKeepWhatBrokeTheAnswer_data();
    void failuresKeepWhatBrokeTheAnswer();
};
