// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

class TestPageDecoding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesByTheFirstRuleThatKnowsTheEncoding_data();
    void decodesByTheFirstRuleThatKnowsTheEncoding();
};
