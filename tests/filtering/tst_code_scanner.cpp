// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_code_scanner.h"

#include "filtering/code_scanner.h"
#include "paste_generator.h"
#include "platform/regex_engine.h"
#include "test_support.h"

#include <QTest>

#include <random>

namespace {

// Random text over the units that matter at code boundaries, lone and paired
// surrogates, NUL and full-width forms included.
QString boundaryText(quint32 seed, qsizetype length) {
    static const QString alphabet =
        u"abcdeftx0139_AF \r\n中，ａ１\0"_s + QChar(0xD800) + QChar(0xDC00) + u"😀"_s;
    return randomText(alphabet, seed, length);
}

using Spans = QList<platform::RegexSpan>;

// A match as one comparable text: position, value and groups.
QStringList describe(const QList<platform::RegexMatch> &matches) {
    QStringList described;
    for (const platform::RegexMatch &match : matches)
        described.append(QString::number(match.position) + u'|' + match.value + u'|' +
                         match.subMatches.join(u'|'));
    return described;
}

} // namespace

void TestCodeScanner::sameMatchesAsRegularExpressions_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("global");
    QTest::addColumn<QString>("text");

    const QString paste = pastegen::generatePaste(300'000, 11).text;
    const QString boundary1 = boundaryText(1, 300'000);
    const QString boundary2 = boundaryText(2, 300'000);
    for (const QStringView pattern : {filtering::kAeCodePattern, filtering::kTfCodePattern}) {
        const char *name = pattern == filtering::kAeCodePattern ? "a-e" : "t/f";
        QTest::addRow("%s, paste", name) << pattern.toString() << true << paste;
        QTest::addRow("%s, boundary units 1", name) << pattern.toString() << true << boundary1;
        QTest::addRow("%s, boundary units 2", name) << pattern.toString() << true << boundary2;
        const QString ending = pattern == filtering::kAeCodePattern ? u" abcdefgh abcdefg"_s
                                                                    : u"t1abcdef01 t1abcdef0"_s;
        QTest::addRow("%s, codes at the ends", name) << pattern.toString() << true << ending;
        QTest::addRow("%s, first match only", name) << pattern.toString() << false << boundary1;
        QTest::addRow("%s, empty", name) << pattern.toString() << true << QString();
    }
}

// The scanner is a stand-in for the regular expressions; it must give
// exactly their matches.
void TestCodeScanner::sameMatchesAsRegularExpressions() {
    QFETCH(QString, pattern);
    QFETCH(bool, global);
    QFETCH(QString, text);
    const platform::RegexOptions options{.ignoreCase = false, .global = global};
    const auto scanner = filtering::codeScanningEngines().create(pattern, options);
    const auto expression = platform::defaultRegexEngines().create(pattern, options);

    const QList<platform::RegexMatch> expected = expression->execute(text);
    QCOMPARE(describe(scanner->execute(text)), describe(expected));
    QCOMPARE(scanner->matchSpans(text), expression->matchSpans(text));
    if (!text.isEmpty())
        QVERIFY(!expected.isEmpty());
}

void TestCodeScanner::otherPatternsPassOn_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("ignoreCase");

    QTest::newRow("a-e code ignoring case") << filtering::kAeCodePattern.toString() << true;
    QTest::newRow("t/f code ignoring case") << filtering::kTfCodePattern.toString() << true;
    QTest::newRow("another pattern") << u"[A-Z]\\w+"_s << false;
}

void TestCodeScanner::otherPatternsPassOn() {
    QFETCH(QString, pattern);
    QFETCH(bool, ignoreCase);
    const QString text = u" ABCDEFGH T1ABCDEF01 abcdefgh Word"_s;
    const platform::RegexOptions options{.ignoreCase = ignoreCase, .global = true};
    QCOMPARE(describe(filtering::codeScanningEngines().create(pattern, options)->execute(text)),
             describe(platform::defaultRegexEngines().create(pattern, options)->execute(text)));
    QVERIFY_THROWS_EXCEPTION(platform::RegexError,
                             filtering::codeScanningEngines().create(u"(x"_s, options));
}

QTEST_GUILESS_MAIN(TestCodeScanner)
