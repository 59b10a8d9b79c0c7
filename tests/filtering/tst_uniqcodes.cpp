// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_uniqcodes.h"

#include "filtering/findcodes.h"
#include "filtering/line_set.h"
#include "test_support.h"

#include <QSet>
#include <QTest>

#include <random>

// The expected text is compared in full, so a missing final CR LF and the spelling that is kept
// both belong to what a row checks.
void TestUniqcodes::removesRepeats_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("list");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("only CR LF") << u"\r\n"_s << QString();
    QTest::newRow("raw list loses its last CR LF")
        << u"abcdefgh\r\nt1abcdef01\r\n"_s << u"abcdefgh\r\nt1abcdef01"_s;
    QTest::newRow("repeat goes, first stays in place")
        << u"bcdefghi\r\nabcdefgh\r\nbcdefghi\r\ncdefghij\r\n"_s
        << u"bcdefghi\r\nabcdefgh\r\ncdefghij"_s;
    // Letter case does not make a line new: ABCDEFGH folds to abcdefgh and goes, and the spelling
    // met first is the one kept.
    QTest::newRow("repeat in other letter case") << u"abcdefgh\r\nABCDEFGH\r\n"_s << u"abcdefgh"_s;
    QTest::newRow("full-width letters in other case") << u"ａｂｃ\r\nＡＢＣ"_s << u"ａｂｃ"_s;
    // abcdefg matches the first seven characters of the line before it, but only a whole equal
    // line is a repeat, so both stay.
    QTest::newRow("7-char code that begins an 8-char one")
        << u"abcdefgh\r\nabcdefg\r\n"_s << u"abcdefgh\r\nabcdefg"_s;
    QTest::newRow("7-char code that ends an 8-char one")
        << u"abcdefgh\r\nbcdefgh\r\n"_s << u"abcdefgh\r\nbcdefgh"_s;
    QTest::newRow("9-char t/f code that begins a 10-char one")
        << u"t1abcdef01\r\nt1abcdef0\r\n"_s << u"t1abcdef01\r\nt1abcdef0"_s;
    // Joined by a space, the first two lines would read ab cd, which contains b c. The third line
    // must still count as new.
    QTest::newRow("line across the join of two others")
        << u"ab\r\ncd\r\nb c\r\n"_s << u"ab\r\ncd\r\nb c"_s;
    QTest::newRow("empty lines never kept")
        << u"\r\nabcdefgh\r\n\r\n\r\nbcdefghi"_s << u"abcdefgh\r\nbcdefghi"_s;
    QTest::newRow("lone CR and LF do not split") << u"a\rb\r\na\nb\r\na\rb"_s << u"a\rb\r\na\nb"_s;
    // The literal carries its length, so the NULs survive. A line of one NUL is not an empty line:
    // the first is kept and the second goes as its repeat.
    QTest::newRow("NUL lines") << u"\0\r\n\0\r\nx"_s << u"\0\r\nx"_s;
    // Had both lone surrogates been turned into U+FFFD, the second line would look like the first
    // and be lost. Only the third line is a true repeat.
    QTest::newRow("lone surrogates compared as they are")
        << withUnit(u"a"_s, 0xD800, u"\r\n"_s) + withUnit(u"a"_s, 0xDC00, u"\r\n"_s) +
               withUnit(u"a"_s, 0xD800, QString())
        << withUnit(u"a"_s, 0xD800, u"\r\n"_s) + withUnit(u"a"_s, 0xDC00, QString());
    // U+10400 folds to U+10428, and each takes two UTF-16 units. Folding unit by unit would miss
    // that and keep both lines.
    QTest::newRow("letters beyond the BMP in other case")
        << u"\U00010400x\r\n\U00010428X"_s << u"\U00010400x"_s;
    QTest::newRow("lone surrogate after a letter in other case")
        << withUnit(u"A"_s, 0xDC00, u"\r\n"_s) + withUnit(u"a"_s, 0xDC00, QString())
        << withUnit(u"A"_s, 0xDC00, QString());
    QTest::newRow("lone surrogate after a letter is no U+FFFD")
        << withUnit(u"A"_s, 0xDC00, u"\r\n"_s) + withUnit(u"a"_s, 0xFFFD, QString())
        << withUnit(u"A"_s, 0xDC00, u"\r\n"_s) + withUnit(u"a"_s, 0xFFFD, QString());
}

void TestUniqcodes::removesRepeats() {
    QFETCH(QString, text);
    QFETCH(QString, list);
    QCOMPARE(filtering::findcodes::uniqcodes(text), list);
}

void TestUniqcodes::joinsIsrefashLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("list");

    // The CR LF before the line goes together with the word isrefash, so x and isrefashy become
    // xy.
    QTest::newRow("joined to the line before") << u"x\r\nisrefashy\r\nz"_s << u"xy\r\nz"_s;
    QTest::newRow("every occurrence") << u"x\r\nisrefash1\r\nisrefash2"_s << u"x12"_s;
    // There is no line before the first one to join it to, so the word stays as well.
    QTest::newRow("first line unchanged") << u"isrefashy\r\nx"_s << u"isrefashy\r\nx"_s;
    QTest::newRow("compared exactly")
        << u"x\r\nISREFASHy\r\nIsrefash"_s << u"x\r\nISREFASHy\r\nIsrefash"_s;
    QTest::newRow("after repeats are gone") << u"x\r\nisrefash\r\nisrefash\r\n"_s << u"x"_s;
}

void TestUniqcodes::joinsIsrefashLines() {
    QFETCH(QString, text);
    QFETCH(QString, list);
    QCOMPARE(filtering::findcodes::uniqcodes(text), list);
}

void TestUniqcodes::longListsKeepFirstOccurrences_data() {
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("distinct");
    // Beside code-shaped lines, lines too long or with other characters, which
    // the set keeps by their text rather than as numbers.
    QTest::addColumn<bool>("mixedShapes");

    QTest::newRow("few distinct") << 200'000 << 50 << false;
    // Numbers are drawn with replacement, so 300,000 draws from 250,000 give about 175,000
    // different ones and the rest are repeats.
    QTest::newRow("mostly distinct") << 300'000 << 250'000 << false;
    QTest::newRow("mostly distinct, mixed shapes") << 300'000 << 250'000 << true;
}

// Against the plain rule, over enough lines for the set to grow many times.
void TestUniqcodes::longListsKeepFirstOccurrences() {
    QFETCH(int, lines);
    QFETCH(int, distinct);
    QFETCH(bool, mixedShapes);
    const QStringList shapes = mixedShapes
                                   ? QStringList{u"c%1"_s, u"C%1"_s, u"c%1中"_s, u"c%1abcdef"_s}
                                   : QStringList{u"c%1"_s, u"C%1"_s, u"c%1"_s};
    // The fixed seed makes the engine give the same numbers in every run, so a failure can be
    // repeated.
    std::mt19937 random(3);
    std::uniform_int_distribution<int> pick(0, distinct - 1);
    QStringList input;
    QStringList expected;
    QSet<QString> seen;
    for (int i = 0; i < lines; ++i) {
        const int n = pick(random);
        // The shape follows from n, so one number gives one spelling. For three shapes, 49 picks
        // C%1 and is 1d in base 36, which makes C000001d.
        const QString line = shapes.at(n % shapes.size()).arg(n, 7, 36, QChar(u'0'));
        input.append(line);
        // The folded text decides what is a repeat, while expected takes the line as spelled.
        if (!seen.contains(line.toCaseFolded())) {
            seen.insert(line.toCaseFolded());
            expected.append(line);
        }
    }
    QCOMPARE(filtering::findcodes::uniqcodes(input.join(u"\r\n"_s) + u"\r\n"_s),
             expected.join(u"\r\n"_s));
}

void TestUniqcodes::setGrowsPastItsFirstSize_data() {
    QTest::addColumn<QString>("shape");

    QTest::newRow("packed lines") << u"c%1"_s;
    QTest::newRow("lines kept as text") << u"c%1中"_s;
}

// A set sized for far fewer lines than it gets still tells every repeat, also
// of lines taken before it grew, whether a line's slot was prefetched or not.
void TestUniqcodes::setGrowsPastItsFirstSize() {
    QFETCH(QString, shape);
    QStringList lines;
    // The counter makes each line different. The last one, 99,999, is 255r in base 36, so the
    // packed shape gives c000255r.
    for (int i = 0; i < 100'000; ++i)
        lines.append(shape.arg(i, 7, 36, QChar(u'0')));
    filtering::LineSet set(16);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const filtering::LineSet::Key key = filtering::LineSet::keyOf(lines[i]);
        // Only odd indexes are prefetched, so both ways are mixed in one set and must give the
        // same answers.
        if (i % 2)
            set.prefetch(key);
        QVERIFY(set.insert(key));
    }
    // By now the set holds all the lines, so insert must answer false for each. This pass hands
    // over the line itself instead of a key made beforehand.
    for (const QString &line : lines)
        QVERIFY(!set.insert(line));
}

// This main creates a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestUniqcodes)
