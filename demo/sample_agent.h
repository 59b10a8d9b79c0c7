// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The demo agent's object: the generated adaptor hands it each call.

#include <QObject>
#include <QString>

class SampleAgent : public QObject {
    Q_OBJECT

public:
    /// Prints the list: the folder address, then each "|"-separated entry.
    void DownAllLink2(const QString &links);
};
