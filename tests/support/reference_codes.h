// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

/// The code list that Filter must leave for a paste, worked out in the
/// plainest way, one character at a time, without any pattern.
namespace reference {

inline bool isWordCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') ||
           u == u'_';
}

inline bool isLowerLetterOrDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9');
}

inline bool isLowerHexDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f');
}

/// a-e codes: only the first character of a run of word characters has a
/// non-word character before it, so a code can only start a run. It takes
/// the run's first 8 lower-case letters or digits, or 7 when no more follow.
inline QStringList aeCodes(const QString &text) {
    QStringList codes;
    qsizetype at = 0;
    while (at < text.size()) {
        if (!isWordCharacter(text[at])) {
            ++at;
            continue;
        }
        const qsizetype runStart = at;
        while (at < text.size() && isWordCharacter(text[at]))
            ++at;
        if (runStart == 0)
            continue;
        const char16_t first = text[runStart].unicode();
        if (first < u'a' || first > u'e')
            continue;
        qsizetype length = 0;
        while (runStart + length < at && length < 8 &&
               isLowerLetterOrDigit(text[runStart + length]))
            ++length;
        if (length >= 7)
            codes.append(text.mid(runStart, length));
    }
    return codes;
}

/// t/f codes: anywhere, t or f, a digit, then 8 lower-case hexadecimal digits
/// or 7 when no more follow; the search goes on after each code.
inline QStringList tfCodes(const QString &text) {
    QStringList codes;
    qsizetype at = 0;
    while (at + 1 < text.size()) {
        const bool starts = (text[at] == u't' || text[at] == u'f') && text[at + 1].isDigit() &&
                            text[at + 1].unicode() < 0x80;
        qsizetype hex = 0;
        while (starts && hex < 8 && at + 2 + hex < text.size() &&
               isLowerHexDigit(text[at + 2 + hex]))
            ++hex;
        if (starts && hex >= 7) {
            codes.append(text.mid(at, 2 + hex));
            at += 2 + hex;
        } else {
            ++at;
        }
    }
    return codes;
}

/// The code list: a-e codes, then t/f codes, each kept at its first
/// occurrence (codes are lower case, so letter case plays no part), joined by
/// CR LF. Filter pads the text with a space at each end.
inline QString codeList(const QString &paste) {
    const QString text = u' ' + paste + u' ';
    QStringList kept;
    QSet<QString> seen;
    for (const QString &code : aeCodes(text) + tfCodes(text)) {
        if (!seen.contains(code)) {
            seen.insert(code);
            kept.append(code);
        }
    }
    return kept.join(QStringLiteral("\r\n"));
}

} // namespace reference
