// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lookup/file_name_lookup.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace bench {

/// The program's settings with its pages and links at `root`, the bench's
/// server: the lookups wait as long as the program's do.
lookup::ServiceSettings settingsOver(const QString &root);

/// `count` distinct share-code-like texts.
QStringList benchCodes(int count);

/// A file page that names `code`, as the bench server sends it.
std::string namePage(std::string_view target);

/// How a run of lookups went.
struct LookupTally {
    int names = 0;
    int others = 0;
    double milliseconds = 0;
};

/// Looks each code up in turn, as Add does, and times the whole run.
LookupTally lookUpAll(const QStringList &codes, const lookup::ServiceSettings &settings,
                      const lookup::Seams &seams);

/// Time one curl process takes to fetch `urls` one after another, each on a
/// new connection; no value when curl cannot be run or fails.
std::optional<double> curlMilliseconds(const QStringList &urls);

} // namespace bench
