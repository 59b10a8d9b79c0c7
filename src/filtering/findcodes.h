// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace platform {
class RegexEngineFactory;
}

/// The code-list procedures: pick share codes out of free text and remove
/// repeats. A raw code list has CR LF after every line, the last included; a
/// code list has CR LF between lines only.
///
/// The program's procedures search with the code scanner (code_scanner.h),
/// which cannot fail. Each also takes engines of the regular-expression seam
/// instead, with the meaning of an engine's failures: one that cannot be
/// made, or fails in its search, passes a platform::RegexError on. That is
/// how the tests give an engine that fails, and the reference engine the
/// scanner is checked against.
namespace filtering::findcodes {

/// The a-e codes in `text` as a raw code list, or no value when there is none;
/// the second throws platform::RegexError when an engine fails.
std::optional<QString> getcodes_ae(const QString &text);
std::optional<QString> getcodes_ae(const QString &text,
                                   const platform::RegexEngineFactory &engines);

/// The t/f codes in `text` as a raw code list, or no value when there is none;
/// the second throws platform::RegexError when an engine fails.
std::optional<QString> getcodes_tf(const QString &text);
std::optional<QString> getcodes_tf(const QString &text,
                                   const platform::RegexEngineFactory &engines);

/// A text handed out in pieces: called with a visitor, it calls the visitor
/// with each piece of the text, in order.
using TextPieces = std::function<void(const std::function<void(QStringView piece)> &visit)>;

/// What getcodes_ae and getcodes_tf give for one text.
struct RawCodeLists {
    std::optional<QString> ae;
    std::optional<QString> tf;

    /// The a-e lines, then the t/f lines, as one raw list for uniqcodes. Both
    /// lists are taken out, so that only the joined one is kept.
    QString takeJoined();
};

/// getcodes_ae and then getcodes_tf of the text that `text` hands out, with
/// the results they give for it whole. It is searched a stretch at a time as
/// the pieces come, so that a long text is never copied whole. Throws
/// platform::RegexError when an engine fails, and passes on what `text`
/// throws.
RawCodeLists getcodes_ae_tf(const TextPieces &text);
RawCodeLists getcodes_ae_tf(const TextPieces &text, const platform::RegexEngineFactory &engines);

/// `text` as a code list without repeats.
QString uniqcodes(const QString &text);

} // namespace filtering::findcodes
