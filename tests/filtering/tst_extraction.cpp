// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_extraction.h"

#include "fakes/fake_regex_engines.h"
#include "filtering/findcodes.h"
#include "paste_generator.h"
#include "platform/utf8_size.h"
#include "test_support.h"

#include <QRegularExpression>
#include <QTest>

#include <random>

namespace {

// The group captures of `pattern` over `text`, by QRegularExpression itself.
QStringList plainCaptures(const QString &pattern, const QString &text) {
    QStringList captures;
    // The iterator goes on from the end of the last match, so a character that one match has taken
    // cannot serve as the boundary before the next. Group 1 leaves that leading character out of
    // the result.
    QRegularExpressionMatchIterator it = QRegularExpression(pattern).globalMatch(text);
    while (it.hasNext())
        captures.append(it.next().captured(1));
    return captures;
}

// Dense random text over the characters that matter at code boundaries.
QString denseText(quint32 seed, qsizetype length) {
    // The units stand on both sides of the patterns' classes: a to e open an a-e code, t and f
    // open a t/f code, x is a word character but no hex digit, and the underscore, capitals,
    // space, line breaks and CJK units end a run in different ways.
    static const QString alphabet = u"abcdeftx0139_AF :\r\n中，"_s;
    return randomText(alphabet, seed, length);
}

// Whether `lines` holds every one of `codes`, in their order.
bool isSubsequence(const QStringList &codes, const QStringList &lines) {
    qsizetype next = 0;
    for (const QString &code : codes) {
        next = lines.indexOf(code, next);
        if (next < 0) {
            qWarning("missing: %s", qPrintable(code));
            return false;
        }
        // Moving past the found line makes a repeated code need a line of its own: for codes x, x
        // and lines x, y the second search starts at 1 and finds nothing.
        ++next;
    }
    return true;
}

// `text` handed out in pieces of random lengths from 0 to `longest` units,
// reproducibly for a `seed`, so that a piece may end anywhere.
filtering::findcodes::TextPieces randomPieces(const QString &text, quint32 seed,
                                              qsizetype longest) {
    // The lambda holds its own copy of the text, so the views it hands out stay valid while it
    // lives, even after the caller's string is gone. The generator is made anew inside it, so each
    // call cuts the text at the same places, which lets one TextPieces serve several searches that
    // are then compared.
    return [=](const std::function<void(QStringView)> &visit) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<qsizetype> length(0, longest);
        for (QStringView rest = text; !rest.isEmpty();) {
            // A drawn length of 0 gives an empty piece and leaves `rest` as it was; `longest` must
            // be at least 1, or the loop would not end for a text with any units. The minimum cuts
            // the last piece to what is left, since first() must not go past the end.
            const QStringView piece = rest.first(std::min(length(random), rest.size()));
            visit(piece);
            rest = rest.sliced(piece.size());
        }
    };
}

} // namespace

// The rows cover the start of an a-e code (a non-word unit before it, then a letter from a to e)
// and its end after 7 or 8 characters, where nothing needs to follow. Each expected list is in
// text order.
void TestExtraction::aeCodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("capitals only") << u" ABCDEFGH T1ABCDEF01 "_s << QStringList{};
    QTest::newRow("8 chars between spaces") << u" abcdefgh "_s << QStringList{u"abcdefgh"_s};
    QTest::newRow("7 chars then space") << u" abcdefg x"_s << QStringList{u"abcdefg"_s};
    QTest::newRow("7 chars then CR LF") << u" abcdefg\r\nx"_s << QStringList{u"abcdefg"_s};
    QTest::newRow("7 chars then capital") << u" abcdefgX"_s << QStringList{u"abcdefg"_s};
    QTest::newRow("7 chars then underscore") << u" abcdefg_"_s << QStringList{u"abcdefg"_s};
    QTest::newRow("7 chars then CJK") << u" abcdefg中"_s << QStringList{u"abcdefg"_s};
    QTest::newRow("7 chars at the end of the text") << u" abcdefg"_s << QStringList{u"abcdefg"_s};
    QTest::newRow("6 chars") << u" abcdef "_s << QStringList{};
    // The longest form wins: a1b2c3d4 is taken, and the rest, e5f6, is both too short and preceded
    // by the word character 4.
    QTest::newRow("longer run gives first 8") << u" a1b2c3d4e5f6 "_s << QStringList{u"a1b2c3d4"_s};
    QTest::newRow("two codes glued") << u" abcdefghbcdefghi "_s << QStringList{u"abcdefgh"_s};
    QTest::newRow("ordinary 7-letter word") << u"a because b"_s << QStringList{u"because"_s};
    QTest::newRow("capital inside") << u" abCdefgh "_s << QStringList{};
    QTest::newRow("first letter past e") << u" fabcdefg zabcdefg "_s << QStringList{};
    // One space ends a code and also opens the next, so a search that used up the character after
    // a code would lose abcdefg here.
    QTest::newRow("single spaces between")
        << u" abcdefgh abcdefg abcdefgj "_s
        << QStringList{u"abcdefgh"_s, u"abcdefg"_s, u"abcdefgj"_s};
    QTest::newRow("one per line") << u" abcdefg\r\nbcdefghi\r\ncdefghij "_s
                                  << QStringList{u"abcdefg"_s, u"bcdefghi"_s, u"cdefghij"_s};
    QTest::newRow("lone LF between") << u" abcdefg\nbcdefghi\ncdefghij "_s
                                     << QStringList{u"abcdefg"_s, u"bcdefghi"_s, u"cdefghij"_s};
    QTest::newRow("after a letter") << u"xabcdefgh"_s << QStringList{};
    QTest::newRow("after a digit") << u"1abcdefgh"_s << QStringList{};
    QTest::newRow("after an underscore") << u"_abcdefgh"_s << QStringList{};
    // An a-e code needs a real character before it, so the start of the text is no boundary.
    QTest::newRow("at the very start") << u"abcdefgh "_s << QStringList{};
    QTest::newRow("after CJK and full-width colon")
        << u"码abcdefgh：bcdefghi"_s << QStringList{u"abcdefgh"_s, u"bcdefghi"_s};
    QTest::newRow("full-width letters") << u" ａｂｃｄｅｆｇｈ "_s << QStringList{};
    QTest::newRow("full-width digit ends a 7-char code")
        << u" abcdefg１"_s << QStringList{u"abcdefg"_s};
    QTest::newRow("after and before NUL")
        << withUnit(QString(), 0, u"abcdefgh"_s) + QChar(0) << QStringList{u"abcdefgh"_s};
    QTest::newRow("after a lone high surrogate") << withUnit(u" abcdefgh"_s, 0xD800, u"bcdefghi "_s)
                                                 << QStringList{u"abcdefgh"_s, u"bcdefghi"_s};
    QTest::newRow("after a lone low surrogate")
        << withUnit(u"x"_s, 0xDC00, u"abcdefgh"_s) << QStringList{u"abcdefgh"_s};
    QTest::newRow("after a surrogate pair") << u"x😀abcdefgh"_s << QStringList{u"abcdefgh"_s};
    // The a-e shapes inside the neighbours do not count: abcdef01 follows 1 and abcdef0 follows 2,
    // both word characters.
    QTest::newRow("between t/f codes")
        << u" t1abcdef01 abcdefgh f2abcdef0 "_s << QStringList{u"abcdefgh"_s};
}

void TestExtraction::aeCodes() {
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    QCOMPARE(filtering::findcodes::getcodes_ae(text), rawList(codes));
}

// A t/f code is t or f, a digit, then 7 or 8 of 0-9 and a-f, with no condition on what stands
// before or after it. The rows with no boundary at all therefore find codes where the a-e search
// would pass over its own.
void TestExtraction::tfCodes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("codes");

    QTest::newRow("empty") << QString() << QStringList{};
    QTest::newRow("10 chars after space") << u" t1abcdef01 "_s << QStringList{u"t1abcdef01"_s};
    QTest::newRow("10 chars after a letter") << u"xt1abcdef01 "_s << QStringList{u"t1abcdef01"_s};
    QTest::newRow("9 chars") << u" f0abcdef0 "_s << QStringList{u"f0abcdef0"_s};
    QTest::newRow("9 chars then non-hex letter") << u" t1abcdef0g"_s << QStringList{u"t1abcdef0"_s};
    QTest::newRow("longer hex run gives 10")
        << u" t112345678901 "_s << QStringList{u"t112345678"_s};
    QTest::newRow("at the very start and end")
        << u"t1abcdef01 f2abcdef02"_s << QStringList{u"t1abcdef01"_s, u"f2abcdef02"_s};
    QTest::newRow("single spaces between")
        << u" t1abcdef01 t2abcdef0 f3abcdef03 "_s
        << QStringList{u"t1abcdef01"_s, u"t2abcdef0"_s, u"f3abcdef03"_s};
    QTest::newRow("two glued") << u" t1abcdef01t2abcdef02 "_s
                               << QStringList{u"t1abcdef01"_s, u"t2abcdef02"_s};
    QTest::newRow("capital hex digits") << u" t1ABCDEF01 "_s << QStringList{};
    QTest::newRow("capital T") << u" T1abcdef01 "_s << QStringList{};
    QTest::newRow("6 hex digits") << u" t1abcdef "_s << QStringList{};
    QTest::newRow("letter after t") << u" ta1234567 "_s << QStringList{};
    QTest::newRow("full-width digit") << u" t１abcdef01 "_s << QStringList{};
    QTest::newRow("after CJK and NUL") << withUnit(u"码t1abcdef01"_s, 0, u"f2abcdef02"_s)
                                       << QStringList{u"t1abcdef01"_s, u"f2abcdef02"_s};
    QTest::newRow("around lone surrogates")
        << withUnit(u"t1abcdef01"_s, 0xDBFF, u"f2abcdef02"_s) + QChar(0xDC00)
        << QStringList{u"t1abcdef01"_s, u"f2abcdef02"_s};
}

void TestExtraction::tfCodes() {
    QFETCH(QString, text);
    QFETCH(QStringList, codes);
    QCOMPARE(filtering::findcodes::getcodes_tf(text), rawList(codes));
}

void TestExtraction::leavesTextUnchanged() {
    const QString text = withUnit(u" abcdefg t1abcdef01 "_s, 0xD800, u" "_s);
    const QString copy = text;
    filtering::findcodes::getcodes_ae(text);
    filtering::findcodes::getcodes_tf(text);
    QCOMPARE(text, copy);
}

void TestExtraction::engineFailuresPass_data() {
    QTest::addColumn<FakeRegexEngines::Failure>("failure");
    QTest::addColumn<bool>("ae");

    QTest::newRow("a-e, engine not created") << FakeRegexEngines::Failure::OnCreate << true;
    QTest::newRow("a-e, search fails") << FakeRegexEngines::Failure::OnSearch << true;
    QTest::newRow("t/f, engine not created") << FakeRegexEngines::Failure::OnCreate << false;
    QTest::newRow("t/f, search fails") << FakeRegexEngines::Failure::OnSearch << false;
}

// A failing engine must never read as "no codes".
void TestExtraction::engineFailuresPass() {
    QFETCH(FakeRegexEngines::Failure, failure);
    QFETCH(bool, ae);
    const FakeRegexEngines engines(failure);
    const QString text = u" abcdefgh t1abcdef01 "_s;
    QVERIFY_THROWS_EXCEPTION(platform::RegexError,
                             ae ? filtering::findcodes::getcodes_ae(text, engines)
                                : filtering::findcodes::getcodes_tf(text, engines));
    // The one recorded pattern shows that the failing engine was asked for once, with no second
    // attempt and no engine for the other kind.
    QCOMPARE(engines.patterns().size(), 1);
}

void TestExtraction::sameCapturesAsPlainPatterns_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("paste, seed 1") << pastegen::generatePaste(200'000, 1).text;
    QTest::newRow("paste, seed 2") << pastegen::generatePaste(200'000, 2).text;
    for (quint32 seed : {1u, 2u, 3u})
        QTest::addRow("dense, seed %u", seed) << denseText(seed, 200'000);
}

// The patterns findcodes searches with must capture exactly what the plain
// forms capture: a non-word character, then the code.
void TestExtraction::sameCapturesAsPlainPatterns() {
    QFETCH(QString, text);
    const QStringList ae = plainCaptures(u"[\\W]([a-e][a-z0-9]{6,7})"_s, text);
    const QStringList tf = plainCaptures(u"[\\W]?\?([tf][0-9][a-f0-9]{7,8})[\\W]?\?"_s, text);
    // Without these checks two empty lists would compare equal and the test would prove nothing.
    QVERIFY(!ae.isEmpty());
    QVERIFY(!tf.isEmpty());
    QCOMPARE(linesOf(filtering::findcodes::getcodes_ae(text)), ae);
    QCOMPARE(linesOf(filtering::findcodes::getcodes_tf(text)), tf);
}

void TestExtraction::findsEveryPlacedCode_data() {
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 7") << 7u;
    QTest::newRow("seed 8") << 8u;
}

// Every code written into a paste comes out, in the order written; prose and
// addresses may add others.
void TestExtraction::findsEveryPlacedCode() {
    QFETCH(quint32, seed);
    const pastegen::Paste paste = pastegen::generatePaste(300'000, seed);
    // An ordinary word such as because has the shape of an a-e code, so the result may hold more
    // lines than were placed and equality would be too strict.
    QVERIFY(isSubsequence(paste.aeCodes, linesOf(filtering::findcodes::getcodes_ae(paste.text))));
    QVERIFY(isSubsequence(paste.tfCodes, linesOf(filtering::findcodes::getcodes_tf(paste.text))));
}

void TestExtraction::longSingleLine_data() {
    QTest::addColumn<QString>("filler");
    QTest::newRow("CJK") << u"中文资料，"_s;
    QTest::newRow("ASCII without codes") << u"ABC xyz 123 "_s;
    QTest::newRow("with a lone surrogate") << withUnit(u"中文"_s, 0xD800, u"资料，"_s);
}

// A 50 MB line (as UTF-8) with codes at its start, middle and end.
void TestExtraction::longSingleLine() {
    QFETCH(QString, filler);
    // The size is taken in UTF-8 bytes and split over the two halves: for the CJK filler, 15
    // bytes, 50,000,000 / 15 / 2 gives 1,666,666 repeats a half, 49,999,980 bytes in all.
    const qsizetype repeats = 50'000'000 / platform::utf8Size(filler) / 2;
    const QString half = filler.repeated(repeats);
    const QString text =
        u" abcdefgh "_s + half + u" t1abcdef01 bcdefghi "_s + half + u" cdefghi f2abcdef0 "_s;
    QCOMPARE(filtering::findcodes::getcodes_ae(text),
             rawList({u"abcdefgh"_s, u"bcdefghi"_s, u"cdefghi"_s}));
    QCOMPARE(filtering::findcodes::getcodes_tf(text), rawList({u"t1abcdef01"_s, u"f2abcdef0"_s}));
}

void TestExtraction::piecesGiveWholeTextResults_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("longestPiece");

    // Longer than the stretches searched at a time, so that their ends fall
    // everywhere too.
    const QString dense = denseText(4, 150'000);
    // With a longest piece of 1, a piece is one unit or empty, so every boundary between two units
    // is also a boundary between pieces.
    QTest::newRow("dense, one unit a piece") << dense << qsizetype(1);
    QTest::newRow("dense, short pieces") << dense << qsizetype(12);
    QTest::newRow("dense, long pieces") << dense << qsizetype(70'000);
    QTest::newRow("paste, line-sized pieces")
        << u' ' + pastegen::generatePaste(300'000, 3).text + u' ' << qsizetype(80);
    // Runs of word characters longer than a stretch, codes inside, between
    // and around them.
    const QString run = randomText(u"abcdef0123456789t"_s, 5, 100'000);
    QTest::newRow("long runs of word characters")
        << u' ' + run + u" abcdefg t1abcdef01"_s + run + u"中bcdefgh "_s + run << qsizetype(5'000);
    QTest::newRow("empty") << QString() << qsizetype(3);
}

// Searched in pieces, a text gives exactly what it gives whole, by the
// scanner and by the regular expressions alike.
void TestExtraction::piecesGiveWholeTextResults() {
    QFETCH(QString, text);
    QFETCH(qsizetype, longestPiece);
    for (quint32 seed : {1u, 2u}) {
        const filtering::findcodes::TextPieces pieces = randomPieces(text, seed, longestPiece);
        const filtering::findcodes::RawCodeLists lists =
            filtering::findcodes::getcodes_ae_tf(pieces);
        QCOMPARE(lists.ae, filtering::findcodes::getcodes_ae(text));
        QCOMPARE(lists.tf, filtering::findcodes::getcodes_tf(text));
        const FakeRegexEngines regularExpressions;
        const filtering::findcodes::RawCodeLists byRegex =
            filtering::findcodes::getcodes_ae_tf(pieces, regularExpressions);
        // `lists` has just been matched against the whole-text results, so agreeing with it ties
        // the regular expressions in pieces to the whole text too.
        QCOMPARE(byRegex.ae, lists.ae);
        QCOMPARE(byRegex.tf, lists.tf);
    }
}

void TestExtraction::piecesPassEngineFailures_data() {
    // The rows come from a helper shared with the filter command's tests; it has to supply the
    // columns failure, failingEngine and enginesAskedFor with the types fetched below, or QFETCH
    // would abort.
    addEngineFailureRows();
}

// As in the search of a whole text, a failing engine never reads as "no
// codes", and a failing a-e engine leaves the t/f one unmade.
void TestExtraction::piecesPassEngineFailures() {
    QFETCH(FakeRegexEngines::Failure, failure);
    QFETCH(int, failingEngine);
    QFETCH(int, enginesAskedFor);
    const FakeRegexEngines engines(failure, failingEngine);
    const QString text = u" abcdefgh t1abcdef01 "_s;
    QVERIFY_THROWS_EXCEPTION(platform::RegexError, filtering::findcodes::getcodes_ae_tf(
                                                       randomPieces(text, 1, 4), engines));
    QCOMPARE(engines.patterns().size(), enginesAskedFor);
}

QTEST_GUILESS_MAIN(TestExtraction)
