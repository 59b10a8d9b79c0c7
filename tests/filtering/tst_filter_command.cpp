// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_filter_command.h"

#include "fakes/fake_main_view.h"
#include "fakes/fake_regex_engines.h"
#include "filtering/filter_command.h"
#include "filtering/findcodes.h"
#include "paste_generator.h"
#include "test_support.h"

#include <QTest>

// Runs the filter step on a fake window and checks what the controls hold afterwards. Text1 gives
// the input; the codes found replace it, joined a-e first and then t/f, the lines are
// de-duplicated in place, their number goes to Text2, and that number, read back, decides whether
// Add is enabled. The state passes from step to step through the controls themselves, so the tests
// can make a single control or a regex engine fail and see the later steps work on what was left
// there.
void TestFilterCommand::showsCodeList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabledBefore");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("enabledAfter");

    QTest::newRow("empty") << QString() << false << QString() << u"0"_s << false;
    QTest::newRow("no code, Add stays disabled")
        << u"没有提取码 ABCDEFGH"_s << false << QString() << u"0"_s << false;
    // A count of 0 leaves the button as it was; it does not disable it.
    QTest::newRow("no code, Add stays enabled")
        << u"没有提取码"_s << true << QString() << u"0"_s << true;
    QTest::newRow("same code on three lines")
        << u"abcdefgh\r\n中abcdefgh\r\nabcdefgh"_s << false << u"abcdefgh"_s << u"1"_s << true;
    QTest::newRow("a-e lines before t/f lines")
        << u"t1abcdef01 abcdefgh f2abcdef0 bcdefgh"_s << false
        << u"abcdefgh\r\nbcdefgh\r\nt1abcdef01\r\nf2abcdef0"_s << u"4"_s << true;
    // The a-e search by itself finds no code at the first unit of a text; the filter step has to
    // find it all the same.
    QTest::newRow("codes at the very start and end")
        << u"abcdefg 中文 bcdefghi"_s << false << u"abcdefg\r\nbcdefghi"_s << u"2"_s << true;
    QTest::newRow("t/f code alone")
        << u"t1abcdef01"_s << false << u"t1abcdef01"_s << u"1"_s << true;
    QTest::newRow("NUL characters") << withUnit(u"abcdefgh"_s, 0, u"t1abcdef01"_s) + QChar(0)
                                    << false << u"abcdefgh\r\nt1abcdef01"_s << u"2"_s << true;
    QTest::newRow("lone surrogates")
        << withUnit(QString(), 0xDC00, u"abcdefgh"_s) + QChar(0xD800) + u"t1abcdef01"_s << false
        << u"abcdefgh\r\nt1abcdef01"_s << u"2"_s << true;
    QTest::newRow("full-width letters and digits")
        << u"ａｂｃｄｅｆｇｈ ｔ１ａｂｃｄｅｆ０１ abcdefg１"_s << false << u"abcdefg"_s << u"1"_s
        << true;
    QTest::newRow("codes in other letter case")
        << u"ABCDEFGH abcdefgh T1ABCDEF01"_s << false << u"abcdefgh"_s << u"1"_s << true;
}

void TestFilterCommand::showsCodeList() {
    QFETCH(QString, text);
    QFETCH(bool, enabledBefore);
    QFETCH(QString, list);
    QFETCH(QString, count);
    QFETCH(bool, enabledAfter);
    FakeMainView view;
    view.setText1(text);
    // Text3 and Label2 start filled, so that emptying the one and leaving the other alone can both
    // be seen.
    view.setText3(u"abcdefgh||资源已被封禁"_s);
    view.setLabel2(u"共2个文件，成功1个"_s);
    view.setCommand2Enabled(enabledBefore);

    filtering::filter(view);

    QCOMPARE(view.text1(), list);
    QCOMPARE(view.text2(), count);
    QCOMPARE(view.text3(), QString());
    QCOMPARE(view.label2(), u"共2个文件，成功1个"_s);
    QCOMPARE(view.command2Enabled(), enabledAfter);
}

// The joined text reaches Text1 before de-duplication, each control is read and
// written in the order of the steps, and nothing else is touched.
void TestFilterCommand::callsInOrder() {
    FakeMainView view;
    view.setText1(u"t1abcdef01 abcdefgh abcdefgh"_s);

    filtering::filter(view);

    // Text1 is read three times, for the search, for the de-duplication and for the count, since
    // each step takes its text from the control and not from the step before.
    const QStringList expected{u"setFailureText"_s, u"inputText"_s,    u"setInputText"_s,
                               u"inputText"_s,      u"setInputText"_s, u"inputText"_s,
                               u"setCountText"_s,   u"countText"_s,    u"setAddEnabled"_s};
    QCOMPARE(view.callNames(), expected);
    // The joined text ends in a line break and keeps the repeat; the second write has lost both.
    QCOMPARE(
        view.argumentsOf(u"setInputText"_s),
        (QStringList{u"abcdefgh\r\nabcdefgh\r\nt1abcdef01\r\n"_s, u"abcdefgh\r\nt1abcdef01"_s}));
    QCOMPARE(view.argumentsOf(u"setAddEnabled"_s), QStringList{u"true"_s});
}

void TestFilterCommand::engineFailureKeepsText_data() {
    addEngineFailureRows();
}

// Text1 keeps the user's text, de-duplicated line by line; nothing is lost.
void TestFilterCommand::engineFailureKeepsText() {
    QFETCH(FakeRegexEngines::Failure, failure);
    QFETCH(int, failingEngine);
    QFETCH(int, enginesAskedFor);
    const FakeRegexEngines engines(failure, failingEngine);
    FakeMainView view;
    view.setText1(u"abcdefgh\r\nt1abcdef01 说明\r\nabcdefgh\r\n"_s);

    filtering::filter(view, engines);

    QCOMPARE(engines.patterns().size(), enginesAskedFor);
    // No code list was written, so the later steps ran on the user's lines: the repeated abcdefgh
    // and the empty line at the end go, the words after the code stay, and two lines are counted.
    QCOMPARE(view.text1(), u"abcdefgh\r\nt1abcdef01 说明"_s);
    QCOMPARE(view.text2(), u"2"_s);
    QVERIFY(view.command2Enabled());
}

void TestFilterCommand::controlFailures_data() {
    QTest::addColumn<QString>("member");
    QTest::addColumn<int>("nth");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("count");
    QTest::addColumn<bool>("enabled");

    const QString codes = u"abcdefgh abcdefgh"_s;
    QTest::newRow("Text3 not emptied")
        << u"setFailureText"_s << 1 << codes << u"abcdefgh"_s << u"1"_s << true;
    QTest::newRow("Text1 not read: nothing overwritten")
        << u"inputText"_s << 1 << codes << codes << u"1"_s << true;
    QTest::newRow("joined text not written") << u"setInputText"_s << 1 << u"x\r\nx\r\nabcdefgh"_s
                                             << u"x\r\nabcdefgh"_s << u"2"_s << true;
    // The trailing line break makes a third, empty line: abcdefgh, abcdefgh and nothing, so the
    // count is 3.
    QTest::newRow("code list not written: joined text counted")
        << u"setInputText"_s << 2 << codes << u"abcdefgh\r\nabcdefgh\r\n"_s << u"3"_s << true;
    // No codes leave Text1 empty; Text2 keeps the preset 7, and this is what enables Add, although
    // nothing was found.
    QTest::newRow("Text1 not read for the count: Text2 untouched")
        << u"inputText"_s << 3 << u"中文"_s << QString() << u"7"_s << true;
    QTest::newRow("Text2 not written, old text no number")
        << u"setCountText"_s << 1 << u"中文"_s << QString() << u"旧"_s << true;
    QTest::newRow("Text2 not read back")
        << u"countText"_s << 1 << u"中文"_s << QString() << u"0"_s << true;
}

// A failing control skips the rest of its step only; an unreadable count
// enables Add.
void TestFilterCommand::controlFailures() {
    QFETCH(QString, member);
    QFETCH(int, nth);
    QFETCH(QString, text);
    QFETCH(QString, list);
    QFETCH(QString, count);
    QFETCH(bool, enabled);
    FakeMainView view;
    view.setText1(text);
    // The preset is no number where writing the count fails, so that the row reaches the
    // unreadable case; elsewhere a 7 left behind shows that Text2 was not written.
    view.setText2(member == u"setCountText"_s ? u"旧"_s : u"7"_s);
    view.failOn(member, nth);

    filtering::filter(view);

    QCOMPARE(view.text1(), list);
    QCOMPARE(view.text2(), count);
    QCOMPARE(view.command2Enabled(), enabled);
}

void TestFilterCommand::rerunGivesSameList_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("7-char codes one per line") << u"abcdefg\r\nbcdefgh\r\ncdefghi"_s;
    QTest::newRow("codes of both kinds") << u"xt1abcdef01 abcdefgh,f2abcdef0。abcdefg"_s;
    QTest::newRow("generated paste") << pastegen::generatePaste(300'000, 5).text;
}

void TestFilterCommand::rerunGivesSameList() {
    QFETCH(QString, text);
    FakeMainView view;
    view.setText1(text);
    filtering::filter(view);
    const QString first = view.text1();
    const QString count = view.text2();
    QVERIFY(!first.isEmpty());

    // The second run reads the list the first one wrote, joined by CR LF, with a code at its very
    // start and end; a code lost or lengthened there would change the list.
    filtering::filter(view);

    QCOMPARE(view.text1(), first);
    QCOMPARE(view.text2(), count);
}

// A 50 MB single line (as UTF-8) with codes at its very start and end.
void TestFilterCommand::longSingleLine() {
    const QString filler = u"中文资料 ABC，"_s.repeated(50'000'000 / 22);
    FakeMainView view;
    // The codes touch the CJK filler directly, so its units are the only boundary they have inside
    // the line.
    view.setText1(u"abcdefgh"_s + filler + u"t1abcdef01"_s);

    filtering::filter(view);

    QCOMPARE(view.text1(), u"abcdefgh\r\nt1abcdef01"_s);
    QCOMPARE(view.text2(), u"2"_s);
    QVERIFY(view.command2Enabled());
}

QTEST_GUILESS_MAIN(TestFilterCommand)
