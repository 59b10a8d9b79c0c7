// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QRegularExpression>
#include <QString>

#include <algorithm>

namespace user_sentence {

/// The sentence without what its parentheses hold: the technical detail.
inline QString outsideParentheses(QString sentence) {
    static const QRegularExpression detail(QStringLiteral("（[^（）]*）"));
    return sentence.remove(detail);
}

/// What is wrong with a sentence for the user, or nothing: it must not be
/// empty, and its words outside the parentheses must be Chinese.
inline QString faultOf(const QString &sentence) {
    if (sentence.trimmed().isEmpty())
        return QStringLiteral("empty");
    const QString words = outsideParentheses(sentence);
    const auto isChinese = [](QChar c) { return c.unicode() >= 0x4e00 && c.unicode() <= 0x9fff; };
    if (std::none_of(words.begin(), words.end(), isChinese))
        return QStringLiteral("no Chinese outside the parentheses: ") + sentence;
    return {};
}

} // namespace user_sentence
