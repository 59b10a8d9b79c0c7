// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

namespace platform {

/// Options of a regular-expression engine, as the commands set them.
struct RegexOptions {
    bool ignoreCase = false;
    /// All matches, left to right, never overlapping; otherwise the first only.
    bool global = false;
    bool multiLine = false;
};

/// Where a whole match lies in the searched text, in UTF-16 code units from 0.
struct RegexSpan {
    qsizetype position = 0;
    qsizetype length = 0;
    bool operator==(const RegexSpan &) const = default;
};

/// The engine could not be set up, or failed during a search. Never a way of
/// saying "no match".
class RegexError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A compiled pattern with its options. Word characters are exactly A-Z, a-z,
/// 0-9 and underscore; any UTF-16 text is searchable, lone surrogates included.
class RegexEngine {
public:
    RegexEngine() = default;
    RegexEngine(const RegexEngine &) = delete;
    RegexEngine &operator=(const RegexEngine &) = delete;
    virtual ~RegexEngine() = default;

    /// Calls `visit` with where each match in `text` lies, in the order of
    /// their positions, keeping none of them: all of them when the options
    /// say global, else the first. Throws RegexError when the search fails,
    /// possibly after some calls.
    virtual void visitSpans(const QString &text,
                            const std::function<void(RegexSpan)> &visit) const = 0;
};

/// Makes engines; one engine serves one call of a procedure.
class RegexEngineFactory {
public:
    RegexEngineFactory() = default;
    RegexEngineFactory(const RegexEngineFactory &) = delete;
    RegexEngineFactory &operator=(const RegexEngineFactory &) = delete;
    virtual ~RegexEngineFactory() = default;

    /// A fresh engine for `pattern`; throws RegexError when the pattern cannot
    /// be compiled or the engine is unavailable.
    virtual std::unique_ptr<RegexEngine> create(const QString &pattern,
                                                RegexOptions options) const = 0;
};

} // namespace platform
