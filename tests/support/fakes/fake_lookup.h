// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lookup/file_name_lookup.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

/// A lookup that answers from a table and records the codes it was asked for.
/// Codes missing from the table give no value.
struct FakeLookUp {
    QHash<QString, lookup::LookupResult> answers;
    QStringList asked;
    /// Runs before each answer, with the 1-based number of the lookup.
    std::function<void(qsizetype)> during;

    lookup::LookupResult operator()(const QString &code) {
        asked.append(code);
        if (during)
            during(asked.size());
        return answers.value(code, lookup::LookupResult::noValue());
    }
};
