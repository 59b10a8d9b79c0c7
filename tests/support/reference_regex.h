// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/regex_engine.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace reference {

/// One match: where it starts (in UTF-16 code units, from 0), its whole text
/// and the texts of its capturing groups, in order.
struct RegexMatch {
    qsizetype position = 0;
    QString value;
    QStringList subMatches;
};

/// A pattern with its options on QRegularExpression, with the meaning the
/// code scanner is checked against: word characters exactly A-Z, a-z, 0-9
/// and underscore, ECMAScript's leftmost-first backtracking, lone surrogates
/// searchable.
class RegexEngine final : public platform::RegexEngine {
public:
    /// Throws platform::RegexError when `pattern` does not compile.
    RegexEngine(const QString &pattern, platform::RegexOptions options);
    ~RegexEngine() override;

    /// The matches in `text`, in the order of their positions; throws
    /// platform::RegexError when the search fails.
    QList<RegexMatch> execute(const QString &text) const;
    /// Where the matches of execute() lie.
    QList<platform::RegexSpan> matchSpans(const QString &text) const;
    void visitSpans(const QString &text,
                    const std::function<void(platform::RegexSpan)> &visit) const override;

private:
    struct Compiled;
    std::unique_ptr<Compiled> m_compiled;
};

/// Makes reference engines, for what takes engines of the seam.
const platform::RegexEngineFactory &regexEngines();

} // namespace reference
