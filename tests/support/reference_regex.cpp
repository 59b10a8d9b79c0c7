// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference_regex.h"

#include <QRegularExpression>
#include <QStringView>

#include <limits>

using namespace Qt::StringLiterals;
using platform::RegexError;
using platform::RegexOptions;
using platform::RegexSpan;

namespace reference {
namespace {

// Without UseUnicodePropertiesOption, \w, \W and \b know exactly A-Z, a-z,
// 0-9 and underscore as word characters.
QRegularExpression::PatternOptions patternOptions(RegexOptions options) {
    QRegularExpression::PatternOptions result = QRegularExpression::NoPatternOption;
    if (options.ignoreCase)
        result |= QRegularExpression::CaseInsensitiveOption;
    if (options.multiLine)
        result |= QRegularExpression::MultilineOption;
    return result;
}

// The engine refuses a subject that is not valid UTF-16 and then matches
// nothing at all, so lone surrogates become U+FFFD in a copy. The length stays
// the same, so every position found in the copy holds in the original.
QString searchableCopy(const QString &text) {
    if (QStringView(text).isValidUtf16())
        return text;
    QString copy = text;
    char16_t *units = reinterpret_cast<char16_t *>(copy.data());
    const qsizetype size = copy.size();
    for (qsizetype i = 0; i < size; ++i) {
        const bool pair =
            QChar::isHighSurrogate(units[i]) && i + 1 < size && QChar::isLowSurrogate(units[i + 1]);
        if (pair)
            ++i;
        else if (QChar::isSurrogate(units[i]))
            units[i] = QChar::ReplacementCharacter;
    }
    return copy;
}

// Values are cut from the original text, never from the searchable copy.
QString capturedIn(const QString &text, const QRegularExpressionMatch &match, int group) {
    const qsizetype start = match.capturedStart(group);
    return start < 0 ? QString() : text.mid(start, match.capturedLength(group));
}

RegexMatch toMatch(const QString &text, const QRegularExpressionMatch &match, int groups) {
    RegexMatch result;
    result.position = match.capturedStart(0);
    result.value = capturedIn(text, match, 0);
    result.subMatches.reserve(groups);
    for (int group = 1; group <= groups; ++group)
        result.subMatches.append(capturedIn(text, match, group));
    return result;
}

// An invalid match is how the engine reports a failed search (for example,
// its stack running out); it is never a plain "no match".
void throwIfFailed(bool valid) {
    if (!valid)
        throw RegexError("the regular-expression search failed");
}

class Factory final : public platform::RegexEngineFactory {
public:
    std::unique_ptr<platform::RegexEngine> create(const QString &pattern,
                                                  RegexOptions options) const override {
        return std::make_unique<RegexEngine>(pattern, options);
    }
};

} // namespace

struct RegexEngine::Compiled {
    QRegularExpression expression;
    int groups = 0;
    bool global = false;

    // Calls `visit` with each match, in order: the first only unless global.
    template<typename Visit> void search(const QString &text, Visit visit) const {
        // The engine counts positions in int.
        if (text.size() > std::numeric_limits<int>::max())
            throw RegexError("the text is too long to be searched");
        // The subject is valid UTF-16 already, so the engine need not check it.
        constexpr auto skipCheck = QRegularExpression::DontCheckSubjectStringMatchOption;
        const QString subject = searchableCopy(text);
        if (!global) {
            const QRegularExpressionMatch match =
                expression.match(subject, 0, QRegularExpression::NormalMatch, skipCheck);
            throwIfFailed(match.isValid());
            if (match.hasMatch())
                visit(match);
            return;
        }
        QRegularExpressionMatchIterator it =
            expression.globalMatch(subject, 0, QRegularExpression::NormalMatch, skipCheck);
        bool emptyAtEnd = false;
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            emptyAtEnd = match.capturedLength(0) == 0 && match.capturedEnd(0) == subject.size();
            visit(match);
        }
        // After the last match the iterator holds the attempt that ended the
        // search: valid for "no further match", invalid for an engine error.
        // After an empty match at the very end there is no attempt, and the
        // iterator reads as invalid too.
        throwIfFailed(it.isValid() || emptyAtEnd);
    }
};

RegexEngine::RegexEngine(const QString &pattern, RegexOptions options)
    : m_compiled(std::make_unique<Compiled>()) {
    m_compiled->expression = QRegularExpression(pattern, patternOptions(options));
    if (!m_compiled->expression.isValid()) {
        const QString reason =
            u"invalid pattern at offset %1: %2"_s.arg(m_compiled->expression.patternErrorOffset())
                .arg(m_compiled->expression.errorString());
        throw RegexError(reason.toStdString());
    }
    m_compiled->groups = m_compiled->expression.captureCount();
    m_compiled->global = options.global;
}

RegexEngine::~RegexEngine() = default;

QList<RegexMatch> RegexEngine::execute(const QString &text) const {
    QList<RegexMatch> matches;
    m_compiled->search(text, [&](const QRegularExpressionMatch &match) {
        matches.append(toMatch(text, match, m_compiled->groups));
    });
    return matches;
}

QList<RegexSpan> RegexEngine::matchSpans(const QString &text) const {
    QList<RegexSpan> spans;
    visitSpans(text, [&](RegexSpan span) { spans.append(span); });
    return spans;
}

void RegexEngine::visitSpans(const QString &text,
                             const std::function<void(RegexSpan)> &visit) const {
    m_compiled->search(text, [&](const QRegularExpressionMatch &match) {
        visit({match.capturedStart(0), match.capturedLength(0)});
    });
}

const platform::RegexEngineFactory &regexEngines() {
    static const Factory engines;
    return engines;
}

} // namespace reference
