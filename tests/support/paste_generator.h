// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace pastegen {

/// A generated paste and the share codes written into it, in the order of
/// their first character. Every code stands between non-word characters, so
/// each one is found whole.
struct Paste {
    QString text;
    QStringList aeCodes;
    QStringList tfCodes;
};

/// Text like a forum post or chat log pasted by a user: Chinese and English
/// prose, web and postal addresses, and codes of both kinds (7 and 8
/// characters for a-e codes, 9 and 10 for t/f codes), about `repeatShare` of
/// them repeats of earlier ones. Lines end in CR LF, a few in a lone LF. Grows
/// until it holds at least `utf8Bytes` bytes as UTF-8; the same seed gives the
/// same text.
Paste generatePaste(qsizetype utf8Bytes, quint32 seed = 1, double repeatShare = 0.3);

/// The same text as generatePaste() with every line break made a space: one
/// paragraph of `utf8Bytes` or a little more.
Paste generateParagraph(qsizetype utf8Bytes, quint32 seed = 1);

/// One run of lower-case letters and digits without a space or any other place
/// where a line may break, as a pasted dump of glued codes or a checksum list
/// is; a code of each kind at its very start.
QString generateUnbrokenLine(qsizetype utf8Bytes, quint32 seed = 1);

/// `count` different codes, 60 % a-e codes of 8 characters, the rest t/f codes
/// of 10, one a line with CR LF, in random order.
QString generateDistinctCodes(qsizetype count, quint32 seed = 1);

} // namespace pastegen
