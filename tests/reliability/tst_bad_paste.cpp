// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_bad_paste.h"

#include "fakes/fake_main_view.h"
#include "filtering/code_scanner.h"
#include "filtering/filter_command.h"
#include "platform/regex_engine.h"
#include "reference_codes.h"
#include "reference_regex.h"
#include "window_test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks that codes are still found when a paste puts odd characters right beside them. One table
// of pastes feeds two tests: the first runs the whole filter on a fake view and compares both of
// its texts, the second compares the scanner's spans with those of the regular expressions. The
// helpers build pastes from single UTF-16 units, because some of them, such as a lone surrogate,
// are not valid text on their own.
QString unit(char16_t u) {
    return QString(QChar(u));
}

// Each odd character once before, between and after codes of both kinds.
QString around(const QString &odd) {
    // Five copies of odd enclose the four codes, so that each code touches one at both ends and a
    // wrong boundary on either side changes the list.
    return odd + u"abcdefgh"_s + odd + u"bcdefg1"_s + odd + u"t1abcdef01"_s + odd + u"f2abcdef0"_s +
           odd;
}

const QString aroundList = u"abcdefgh\r\nbcdefg1\r\nt1abcdef01\r\nf2abcdef0"_s;

// The paste as Filter searches it, for the engines on their own.
QString padded(const QString &paste) {
    return u' ' + paste + u' ';
}

} // namespace

void TestBadPaste::filterFindsCodesBesideOddCharacters_data() {
    QTest::addColumn<QString>("paste");
    QTest::addColumn<QString>("list");

    QTest::newRow("lone high surrogates") << around(unit(0xD800)) << aroundList;
    QTest::newRow("lone low surrogates") << around(unit(0xDFFF)) << aroundList;
    QTest::newRow("surrogates in the wrong order")
        << around(unit(0xDC00) + unit(0xD800)) << aroundList;
    QTest::newRow("a pair beyond the BMP") << around(u"𠀀"_s) << aroundList;
    // A QString made from QChar(0) has length 1, so the NULs really are in the paste and do not
    // end it.
    QTest::newRow("NUL characters") << around(unit(0)) << aroundList;
    QTest::newRow("line separator") << around(unit(0x2028)) << aroundList;
    QTest::newRow("paragraph separator") << around(unit(0x2029)) << aroundList;
    QTest::newRow("no-break spaces") << around(unit(0x00A0)) << aroundList;
    QTest::newRow("narrow no-break and zero-width spaces")
        << around(unit(0x202F) + unit(0x200B)) << aroundList;
    QTest::newRow("bidi controls")
        << around(unit(0x202E) + unit(0x2066) + unit(0x200F)) << aroundList;
    QTest::newRow("byte-order mark") << around(unit(0xFEFF)) << aroundList;
    QTest::newRow("full-width letters") << around(u"ｘＹ"_s) << aroundList;
    QTest::newRow("full-width digits") << around(u"１２"_s) << aroundList;
    QTest::newRow("full-width codes are no codes")
        << u"ａｂｃｄｅｆｇｈ ｔ１ａｂｃｄｅｆ０１"_s << QString();
    // The accent combines with the "g" on screen but is a unit of its own: it ends the code and
    // stays out of the list.
    QTest::newRow("combining mark after a code") << u"abcdefg\u0301 x"_s << u"abcdefg"_s;
    QTest::newRow("ideographic space and punctuation") << around(u"\u3000，。"_s) << aroundList;
    QTest::newRow("only odd characters")
        << unit(0xD800) + unit(0) + unit(0x2028) + unit(0xFEFF) << QString();
}

void TestBadPaste::filterFindsCodesBesideOddCharacters() {
    QFETCH(QString, paste);
    QFETCH(QString, list);
    FakeMainView view;
    view.setText1(paste);

    filtering::filter(view);

    QCOMPARE(view.text1(), list);
    QCOMPARE(view.text1(), reference::codeList(paste));
    // Three separators mean four codes, hence the plus one; an empty list needs its own case, or
    // it would count as 1.
    QCOMPARE(view.text2(), QString::number(list.isEmpty() ? 0 : list.count(u"\r\n"_s) + 1));
}

void TestBadPaste::patternEnginesAgreeWithTheScanner_data() {
    filterFindsCodesBesideOddCharacters_data();
}

// The program searches for the codes with the hand-written scanner; the
// regular expressions of the code patterns must give the same matches, with
// the JIT or without it (the test runs once each way).
void TestBadPaste::patternEnginesAgreeWithTheScanner() {
    QFETCH(QString, paste);
    const QString text = padded(paste);

    for (const filtering::CodeKind kind : filtering::codeKinds) {
        QList<platform::RegexSpan> scanned;
        filtering::scanCodes(kind, text, [&](platform::RegexSpan span) { scanned.append(span); });
        const reference::RegexEngine regex(filtering::patternOf(kind).toString(),
                                           {.ignoreCase = false, .global = true});
        // Both sides searched the same padded text, so the spans must agree in position and order,
        // not just in number.
        QCOMPARE(regex.matchSpans(text), scanned);
    }
}

PINDREL_WINDOW_TEST_MAIN(TestBadPaste)
