// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lookup/page_fetch.h"
#include "lookup/service_settings.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace lookup {

/// What the service says about one share code.
struct LookupResult {
    enum class Kind {
        /// The file's name, in `text`, exactly as the page has it (maybe empty).
        Name,
        /// The page holds no name and no known status.
        NoValue,
        /// No page, an empty page, or a share that is banned, expired or not
        /// shared; `text` is the reason.
        Failure,
        /// The request was aborted from outside; the caller should stop.
        Cancelled,
    };

    Kind kind = Kind::NoValue;
    QString text;

    static LookupResult name(const QString &name) { return {Kind::Name, name}; }
    static LookupResult noValue() { return {}; }
    static LookupResult failure(const QString &reason) { return {Kind::Failure, reason}; }
    static LookupResult cancelled() { return {Kind::Cancelled, {}}; }

    friend bool operator==(const LookupResult &, const LookupResult &) = default;
};

/// `root` + "/file/" + `code`, the code percent-encoded as one path segment so
/// that no character of it can reach the query, another segment or a new
/// line, and "." or ".." is no step up the path.
QString fileAddress(QStringView root, const QString &code);

/// The text between the first `file-name">` (any letter case) and the first
/// `</span>` (any letter case) after it; no value when either is missing.
std::optional<QString> findFileName(QStringView page);

/// Looks `pcode` up on its file page: its name, else the status the page
/// reports, else no value. A fetch that gave no page has told the user why,
/// and is a failure for that reason; an empty page is a failure too.
/// The page is at the settings' page root, fetched with their page time-out.
LookupResult getname(const QString &pcode, const ServiceSettings &settings, const Seams &seams);

} // namespace lookup
