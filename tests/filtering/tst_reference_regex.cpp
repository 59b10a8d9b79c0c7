// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "reference_regex.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::RegexError;
using platform::RegexOptions;
using reference::RegexMatch;

namespace {

// The pattern is compiled anew for each call, so an invalid one throws from here as well; without
// options all matches are returned, not just the first.
QList<RegexMatch> run(const QString &pattern, const QString &text,
                      RegexOptions options = {.global = true}) {
    return reference::RegexEngine(pattern, options).execute(text);
}

QStringList values(const QList<RegexMatch> &matches) {
    QStringList result;
    for (const RegexMatch &match : matches)
        result.append(match.value);
    return result;
}

QList<qsizetype> positions(const QList<RegexMatch> &matches) {
    QList<qsizetype> result;
    for (const RegexMatch &match : matches)
        result.append(match.position);
    return result;
}

// Every UTF-16 code unit, each between spaces so that no two form a pair.
QString everyCodeUnit() {
    QString text;
    // The counter is an int because a 16-bit one would wrap from 0xFFFF to 0 and the loop would
    // not end. Unit u lands at index 2u + 1, between separators at 2u and 2u + 2.
    for (int unit = 0; unit <= 0xFFFF; ++unit)
        text += u' ' + QChar(char16_t(unit));
    return text + u' ';
}

} // namespace

// The class is declared in a source file, so the moc output has to be included at its end.
class TestReferenceRegex : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wordCharacters_data();
    void wordCharacters();
    void loneSurrogates_data();
    void loneSurrogates();
    void matches_data();
    void matches();
    void groups();
    void invalidPattern_data();
    void invalidPattern();
    void searchError_data();
    void searchError();
};

void TestReferenceRegex::wordCharacters_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("word");

    // The look-arounds pick out the unit under test and skip the separators. A space, unit 0x20,
    // is itself at index 65 between spaces at 64 and 66 and matches once under \W; those two have
    // the units 0x1F and 0x21 on their other side and do not.
    QTest::newRow("\\w") << u"(?<= )\\w(?= )"_s << true;
    QTest::newRow("[\\w]") << u"(?<= )[\\w](?= )"_s << true;
    QTest::newRow("\\W") << u"(?<= )\\W(?= )"_s << false;
    QTest::newRow("[\\W]") << u"(?<= )[\\W](?= )"_s << false;
    // The character before is a space, so a word boundary stands there just when the unit is a
    // word character.
    QTest::newRow("\\b") << u"(?<= )\\b.(?= )"_s << true;
}

// Exactly A-Z, a-z, 0-9 and underscore are word characters, whatever other
// scripts call letters and digits; every other code unit is a non-word one.
void TestReferenceRegex::wordCharacters() {
    QFETCH(QString, pattern);
    QFETCH(bool, word);
    QString expected;
    for (int unit = 0; unit <= 0xFFFF; ++unit) {
        const bool ascii = (unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z') ||
                           (unit >= u'0' && unit <= u'9') || unit == u'_';
        // Both strings grow in code unit order, so one comparison finds a unit missing as well as
        // one too many.
        if (ascii == word)
            expected += QChar(char16_t(unit));
    }
    QString found;
    for (const RegexMatch &match : run(pattern, everyCodeUnit()))
        found += match.value;
    QCOMPARE(found, expected);
}

void TestReferenceRegex::loneSurrogates_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("found");

    // The stated return type makes the result a QString even if + yields a string builder
    // expression, which could refer to temporaries that are gone by then.
    const auto with = [](const QString &before, char16_t unit, const QString &after) -> QString {
        return before + QChar(unit) + after;
    };
    QTest::newRow("lone high in the middle")
        << with(u"abcdefgh "_s, 0xD800, u" bcdefghi"_s) << QStringList{u"bcdefghi"_s};
    QTest::newRow("lone low at the start")
        << with(QString(), 0xDC00, u"abcdefgh"_s) << QStringList{u"abcdefgh"_s};
    QTest::newRow("lone high at the end")
        << with(u" abcdefgh"_s, 0xDBFF, QString()) << QStringList{u"abcdefgh"_s};
    QTest::newRow("low before high")
        << u" abcdefgh"_s + QChar(0xDC00) + QChar(0xD800) + u"bcdefghi"_s
        << QStringList{u"abcdefgh"_s, u"bcdefghi"_s};
    QTest::newRow("valid pair kept") << u"😀abcdefgh 😀"_s << QStringList{u"abcdefgh"_s};
    // The surrogate stands at index 100,009; it must not spoil the search of the text before it.
    QTest::newRow("far from the codes")
        << u" abcdefgh"_s + QString(100'000, u'x') + QChar(0xD800) << QStringList{u"abcdefgh"_s};
}

void TestReferenceRegex::loneSurrogates() {
    QFETCH(QString, text);
    QFETCH(QStringList, found);
    QCOMPARE(values(run(u"(?<=\\W)[a-e][a-z0-9]{7}"_s, text)), found);
}

void TestReferenceRegex::matches_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("global");
    QTest::addColumn<bool>("multiLine");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QList<qsizetype>>("positions");

    using P = QList<qsizetype>;
    // The aba at index 2 overlaps the first match, which ends at 3, so the search goes on from
    // there to index 6.
    QTest::newRow("all, left to right, never overlapping")
        << u"aba"_s << u"ababa aba"_s << false << true << false << QStringList{u"aba"_s, u"aba"_s}
        << P{0, 6};
    QTest::newRow("first only") << u"a."_s << u"a1 a2"_s << false << false << false
                                << QStringList{u"a1"_s} << P{0};
    QTest::newRow("no match") << u"z"_s << u"abc"_s << false << true << false << QStringList{}
                              << P{};
    QTest::newRow("case-sensitive")
        << u"ab"_s << u"AB ab"_s << false << true << false << QStringList{u"ab"_s} << P{3};
    QTest::newRow("ignoring case") << u"ab"_s << u"AB ab"_s << true << true << false
                                   << QStringList{u"AB"_s, u"ab"_s} << P{0, 3};
    QTest::newRow("anchors without multi-line")
        << u"^b"_s << u"a\nb"_s << false << true << false << QStringList{} << P{};
    QTest::newRow("anchors with multi-line")
        << u"^b"_s << u"a\nb"_s << false << true << true << QStringList{u"b"_s} << P{2};
    // x* matches nothing before a, before b and at the end; after an empty match the search has to
    // move on by itself, or it would stay at 0.
    QTest::newRow("empty matches end")
        << u"x*"_s << u"ab"_s << false << true << false
        << QStringList{QString(), QString(), QString()} << P{0, 1, 2};
    QTest::newRow("empty match at the end only")
        << u"$"_s << u"ab"_s << false << true << false << QStringList{QString()} << P{2};
    QTest::newRow("positions in code units")
        << u"c"_s << u"😀中c"_s << false << true << false << QStringList{u"c"_s} << P{3};
    QTest::newRow("NUL in the text")
        << u"\\W(b)"_s << u"a\0b"_s << false << true << false << QStringList{u"\0b"_s} << P{1};
    // The lazy class stops at the first closing tag: 3 + 4 + 4 units make the first match 11 long,
    // so the second starts at 11.
    QTest::newRow("lazy class across lines")
        << u"<s>([\\w\\W]*?)</s>"_s << u"<s>a\r\nb</s><s></s>"_s << true << true << true
        << QStringList{u"<s>a\r\nb</s>"_s, u"<s></s>"_s} << P{0, 11};
}

void TestReferenceRegex::matches() {
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, global);
    QFETCH(bool, multiLine);
    QFETCH(QStringList, values);
    QFETCH(QList<qsizetype>, positions);
    const QList<RegexMatch> found = run(pattern, text, {ignoreCase, global, multiLine});
    // The fetched variables hide the functions of the same names; the leading :: reaches those.
    QCOMPARE(::values(found), values);
    QCOMPARE(::positions(found), positions);

    // The expected spans come from the same row, so matchSpans is held to the positions and
    // lengths that execute gave.
    QList<platform::RegexSpan> spans;
    for (qsizetype i = 0; i < values.size(); ++i)
        spans.append({positions[i], values[i].size()});
    const reference::RegexEngine engine(pattern, {ignoreCase, global, multiLine});
    QCOMPARE(engine.matchSpans(text), spans);
}

// Every group is listed, one that took no part as empty text; values come
// from the original text, lone surrogates and all.
void TestReferenceRegex::groups() {
    const QString text = u" x"_s + QChar(0xD800) + u"y"_s;
    const QList<RegexMatch> found = run(u"(x)(.)(z)?(y)"_s, text);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found[0].value, text.mid(1));
    QCOMPARE(found[0].subMatches, (QStringList{u"x"_s, QString(QChar(0xD800)), QString(), u"y"_s}));
}

void TestReferenceRegex::invalidPattern_data() {
    QTest::addColumn<QString>("pattern");
    QTest::newRow("unbalanced parenthesis") << u"(ab"_s;
    QTest::newRow("open class") << u"[a-"_s;
    // A look-behind without an upper bound on its length is refused when the pattern is compiled.
    QTest::newRow("variable look-behind") << u"(?<=a+)b"_s;
    QTest::newRow("quantifier without item") << u"*a"_s;
}

void TestReferenceRegex::invalidPattern() {
    QFETCH(QString, pattern);
    QVERIFY_THROWS_EXCEPTION(RegexError, reference::RegexEngine(pattern, {}));
}

void TestReferenceRegex::searchError_data() {
    QTest::addColumn<bool>("global");
    QTest::newRow("all matches") << true;
    QTest::newRow("first match") << false;
}

// A search that the engine gives up (here its stack runs out) is an error,
// never "no match".
void TestReferenceRegex::searchError() {
    QFETCH(bool, global);
    // The text holds no c, so there is no match, and each a repeated by the group adds a state to
    // go back to.
    const reference::RegexEngine engine(u"(a|b)*c"_s, {.global = global});
    const QString text(2'000'000, u'a');
    // Both ways of searching must report the error, for all matches and for the first alone.
    QVERIFY_THROWS_EXCEPTION(RegexError, engine.execute(text));
    QVERIFY_THROWS_EXCEPTION(RegexError, engine.matchSpans(text));
}

QTEST_GUILESS_MAIN(TestReferenceRegex)
#include "tst_reference_regex.moc"
