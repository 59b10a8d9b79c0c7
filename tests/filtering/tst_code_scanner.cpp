// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_code_scanner.h"

#include "filtering/code_scanner.h"
#include "paste_generator.h"
#include "platform/regex_engine.h"
#include "reference_regex.h"
#include "test_support.h"

#include <QTest>

Q_DECLARE_METATYPE(filtering::CodeKind)

namespace {

// Random text over the units that matter at code boundaries, lone and paired
// surrogates, NUL and full-width forms included.
QString boundaryText(quint32 seed, qsizetype length) {
    static const QString alphabet =
        u"abcdeftx0139_AF \r\n中，ａ１\0"_s + QChar(0xD800) + QChar(0xDC00) + u"😀"_s;
    return randomText(alphabet, seed, length);
}

// A text that begins and ends with a code of `kind`, the second cut short.
QString codesAtTheEnds(filtering::CodeKind kind) {
    switch (kind) {
    case filtering::CodeKind::Ae:
        return u" abcdefgh abcdefg"_s;
    case filtering::CodeKind::Tf:
        return u"t1abcdef01 t1abcdef0"_s;
    }
    return {};
}

QList<platform::RegexSpan> scannedSpans(filtering::CodeKind kind, const QString &text) {
    QList<platform::RegexSpan> spans;
    filtering::scanCodes(kind, text, [&](platform::RegexSpan span) { spans.append(span); });
    return spans;
}

// 1 for a-z, 2 for A-Z, 3 for 0-9, else 0.
int wordGroupOf(QChar c) {
    if (c >= u'a' && c <= u'z')
        return 1;
    if (c >= u'A' && c <= u'Z')
        return 2;
    return c >= u'0' && c <= u'9' ? 3 : 0;
}

// One item of a code's run: a word character, \w, \d, or a class of word
// characters alone, as `pattern` holds it from `at` on; its length, or 0.
qsizetype wordItemAt(QStringView pattern, qsizetype at) {
    const QStringView rest = pattern.sliced(at);
    if (rest.startsWith(u"\\w") || rest.startsWith(u"\\d"))
        return 2;
    if (!rest.isEmpty() && filtering::isWordUnit(rest.front().unicode()))
        return 1;
    if (!rest.startsWith(u'['))
        return 0;
    for (qsizetype i = 1; i < rest.size(); ++i) {
        if (rest[i] == u']')
            return i > 1 ? i + 1 : 0;
        // A range within a-z, A-Z or 0-9 holds word characters alone.
        if (rest[i] == u'-' && i > 1 && i + 1 < rest.size() && rest[i + 1] != u']') {
            if (wordGroupOf(rest[i - 1]) == 0 ||
                wordGroupOf(rest[i - 1]) != wordGroupOf(rest[i + 1]))
                return 0;
            continue;
        }
        if (!filtering::isWordUnit(rest[i].unicode()))
            return 0;
    }
    return 0;
}

// A quantifier at `at` ("{m}", "{m,n}", "?", "*", "+"); its length, or 0.
qsizetype quantifierAt(QStringView pattern, qsizetype at) {
    const QStringView rest = pattern.sliced(at);
    if (rest.startsWith(u'?') || rest.startsWith(u'*') || rest.startsWith(u'+'))
        return 1;
    if (!rest.startsWith(u'{'))
        return 0;
    const qsizetype end = rest.indexOf(u'}');
    for (qsizetype i = 1; i < end; ++i)
        if (!rest[i].isDigit() && rest[i] != u',')
            return 0;
    return end > 1 ? end + 1 : 0;
}

// Whether `pattern` keeps the rule that searching a text in stretches rests
// on: at most one character looked behind, in "(?<=x)", then one group that
// is a run of word characters and nothing else. What this cannot read counts
// as breaking the rule.
bool keepsTheStretchRule(QStringView pattern) {
    qsizetype at = 0;
    if (pattern.startsWith(u"(?<=")) {
        at = 4;
        const QStringView rest = pattern.sliced(at);
        if (rest.startsWith(u"\\W") || rest.startsWith(u"\\w"))
            at += 2;
        else if (const qsizetype item = wordItemAt(pattern, at))
            at += item;
        else
            return false;
        if (!pattern.sliced(at).startsWith(u')'))
            return false;
        ++at;
    }
    if (!pattern.sliced(at).startsWith(u'(') || !pattern.endsWith(u')'))
        return false;
    const qsizetype end = pattern.size() - 1;
    ++at;
    if (at == end)
        return false;
    while (at < end) {
        const qsizetype item = wordItemAt(pattern, at);
        if (item == 0)
            return false;
        at += item;
        at += quantifierAt(pattern, at);
    }
    return at == end;
}

} // namespace

void TestCodeScanner::sameMatchesAsRegularExpressions_data() {
    QTest::addColumn<filtering::CodeKind>("kind");
    QTest::addColumn<QString>("text");

    const QString paste = pastegen::generatePaste(300'000, 11).text;
    const QString boundary1 = boundaryText(1, 300'000);
    const QString boundary2 = boundaryText(2, 300'000);
    for (const filtering::CodeKind kind : filtering::codeKinds) {
        const QByteArray name = filtering::patternOf(kind).toLatin1();
        QTest::addRow("%s, paste", name.constData()) << kind << paste;
        QTest::addRow("%s, boundary units 1", name.constData()) << kind << boundary1;
        QTest::addRow("%s, boundary units 2", name.constData()) << kind << boundary2;
        QTest::addRow("%s, codes at the ends", name.constData()) << kind << codesAtTheEnds(kind);
        QTest::addRow("%s, empty", name.constData()) << kind << QString();
    }
}

// The scanner is a stand-in for the code patterns; it must give exactly
// their matches, and each match must be the pattern's group whole, since the
// lines are cut from the matches.
void TestCodeScanner::sameMatchesAsRegularExpressions() {
    QFETCH(filtering::CodeKind, kind);
    QFETCH(QString, text);
    const reference::RegexEngine expression(filtering::patternOf(kind).toString(),
                                            {.ignoreCase = false, .global = true});

    const QList<reference::RegexMatch> expected = expression.execute(text);
    QCOMPARE(scannedSpans(kind, text), expression.matchSpans(text));
    for (const reference::RegexMatch &match : expected)
        QCOMPARE(match.subMatches, QStringList{match.value});
    if (!text.isEmpty())
        QVERIFY(!expected.isEmpty());
}

void TestCodeScanner::patternsKeepTheStretchRule_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("keeps");

    for (const filtering::CodeKind kind : filtering::codeKinds)
        QTest::addRow("%s", qPrintable(filtering::patternOf(kind).toString()))
            << filtering::patternOf(kind).toString() << true;
    // Each of these would find other codes at the cuts between stretches.
    QTest::newRow("a non-word character matched, not looked for")
        << u"[\\W]{1}([a-e][a-z0-9]{6,7})[\\W]?"_s << false;
    QTest::newRow("a non-word character after the run") << u"([a-e][a-z0-9]{6,7})\\W"_s << false;
    QTest::newRow("two characters looked behind") << u"(?<=\\W\\W)([a-e][a-z0-9]{6,7})"_s << false;
    QTest::newRow("a space in the run") << u"([a-e ][a-z0-9]{6,7})"_s << false;
    QTest::newRow("any character in the run") << u"([a-e].{6,7})"_s << false;
    QTest::newRow("a range past the word characters") << u"([0-z]{8})"_s << false;
    QTest::newRow("no group") << u"[a-e][a-z0-9]{6,7}"_s << false;
}

// Filter searches long texts a stretch at a time, which finds the same codes
// as one search of the whole text only for patterns that keep the rule
// written beside them; a new pattern that breaks it fails here.
void TestCodeScanner::patternsKeepTheStretchRule() {
    QFETCH(QString, pattern);
    QTEST(keepsTheStretchRule(pattern), "keeps");
}

QTEST_GUILESS_MAIN(TestCodeScanner)
