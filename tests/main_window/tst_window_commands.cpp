// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_window_commands.h"

#include "fakes/fake_clipboard.h"
#include "fakes/fake_main_view.h"
#include "fakes/recording_messages.h"
#include "filtering/filter_command.h"
#include "main_window/held_input_view.h"
#include "main_window/window_commands.h"
#include "window_test_main.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::ClipboardText;

// Runs the window's paste, clear and filter commands against in-memory fakes and checks the texts,
// Add's state and, for most outcomes, the calls the fake view recorded. A test fills the view with
// fillWindow, may set a member to fail, runs one command and compares the result. Paste and clear
// are held to exact call lists, while filter is measured against a second view on which the same
// command ran directly. The metatype declaration lets a ClipboardText travel through a test data
// column.
Q_DECLARE_METATYPE(platform::ClipboardText)

namespace {

// Filter as the window runs it: with Text1's writes held for the last.
void filterAsTheWindowRuns(platform::MainView &view) {
    // The lambda has to write to `held`; filtering `view` directly would bypass the holding that
    // filterWritesTheInputOnce checks.
    main_window::HeldInputView::run(view,
                                    [](platform::MainView &held) { filtering::filter(held); });
}

// A window after a Filter and an Add, so that every untouched control shows.
void fillWindow(FakeMainView &view, bool addEnabled) {
    // verifyOthersUntouched repeats the values of Text2, Text3 and Label2, and several tests
    // expect "old text" after a failed write, so change them together.
    view.setText1(u"old text"_s);
    view.setText2(u"3"_s);
    view.setText3(u"abcdefgh 分享已到期\r\n"_s);
    view.setLabel2(u"结果信息：共 3 个"_s);
    view.setCommand2Enabled(addEnabled);
}

// A failing QCOMPARE returns from this helper only, not from the test that called it, so the tests
// call it as their last step.
void verifyOthersUntouched(const FakeMainView &view) {
    QCOMPARE(view.text2(), u"3"_s);
    QCOMPARE(view.text3(), u"abcdefgh 分享已到期\r\n"_s);
    QCOMPARE(view.label2(), u"结果信息：共 3 个"_s);
}

} // namespace

void TestWindowCommands::pasteReplacesTheInputAndDisablesAdd_data() {
    QTest::addColumn<ClipboardText>("clipboard");
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("boxes");

    // The order matters, since the names are compared as a list: the input is written first, then
    // Add is disabled. With no text to paste, only the second step is left.
    const QStringList bothSteps{u"setInputText"_s, u"setAddEnabled"_s};
    const QStringList addOnly{u"setAddEnabled"_s};
    QTest::newRow("text replaces the input")
        << ClipboardText::of(u"abcdefgh t1234567ab"_s) << true << u"abcdefgh t1234567ab"_s
        << bothSteps << QStringList();
    QTest::newRow("text kept exactly")
        << ClipboardText::of(u" 中文\r\n\u00A0\U0001F600 "_s) << false
        << u" 中文\r\n\u00A0\U0001F600 "_s << bothSteps << QStringList();
    // A clipboard that answers with an empty text counts as a paste and empties the box, unlike
    // one that gives no answer, which leaves "old text" in place.
    QTest::newRow("empty clipboard empties the input")
        << ClipboardText::of(QString()) << true << QString() << bothSteps << QStringList();
    QTest::newRow("unreadable clipboard keeps the input")
        << ClipboardText::noAnswer() << true << u"old text"_s << addOnly << QStringList();
    // 256 MiB is 268,435,456 bytes, so 300,000,000 is over the limit and the message quotes that
    // number.
    QTest::newRow("too large a clipboard keeps the input and says its size")
        << ClipboardText::tooLarge(300'000'000) << true << u"old text"_s << addOnly
        << QStringList{u"提示|剪贴板中的文字有 300000000 字节，超过 256 MiB，未粘贴；"
                       u"输入框里的文字保持不变。"_s};
    // A size of -1 means the size is not known, and the message then leaves the byte count out.
    QTest::newRow("too large a clipboard of unknown size")
        << ClipboardText::tooLarge(-1) << false << u"old text"_s << addOnly
        << QStringList{u"提示|剪贴板中的文字超过 256 MiB，未粘贴；输入框里的文字保持不变。"_s};
}

void TestWindowCommands::pasteReplacesTheInputAndDisablesAdd() {
    QFETCH(ClipboardText, clipboard);
    QFETCH(bool, addEnabled);
    QFETCH(QString, text1);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);

    FakeMainView view;
    fillWindow(view, addEnabled);
    FakeClipboard fake;
    fake.content = clipboard;
    RecordingMessages messages;

    main_window::paste(view, fake, messages);

    QCOMPARE(view.text1(), text1);
    QVERIFY(!view.command2Enabled());
    // An exact list, so an extra, missing or reordered recorded call fails. It holds for rows that
    // start with Add disabled too: paste still makes the call rather than looking at the state
    // first.
    QCOMPARE(view.callNames(), calls);
    QCOMPARE(view.argumentsOf(u"setAddEnabled"_s), QStringList{u"false"_s});
    QCOMPARE(messages.shown, boxes);
    verifyOthersUntouched(view);
}

void TestWindowCommands::pasteStillDisablesAddWhenAStepFails_data() {
    QTest::addColumn<bool>("clipboardFails");
    QTest::addColumn<QString>("failingMember");
    QTest::addColumn<QString>("text1");

    // Each row breaks one step. Text1 becomes "new text" only in the last row, where the input has
    // been written before disabling Add fails.
    QTest::newRow("clipboard throws") << true << QString() << u"old text"_s;
    QTest::newRow("Text1 cannot be written") << false << u"setInputText"_s << u"old text"_s;
    QTest::newRow("Add cannot be disabled") << false << u"setAddEnabled"_s << u"new text"_s;
}

void TestWindowCommands::pasteStillDisablesAddWhenAStepFails() {
    QFETCH(bool, clipboardFails);
    QFETCH(QString, failingMember);
    QFETCH(QString, text1);

    FakeMainView view;
    fillWindow(view, true);
    // The row with the throwing clipboard names no member, so there the view itself works.
    if (!failingMember.isEmpty())
        view.failOn(failingMember);
    FakeClipboard fake;
    fake.content = ClipboardText::of(u"new text"_s);
    fake.throws = clipboardFails;
    RecordingMessages messages;

    // Nothing here catches, so paste has to deal with the failure itself and return normally.
    main_window::paste(view, fake, messages);

    // The failed step changed nothing and the next one still ran.
    QCOMPARE(view.text1(), text1);
    // Only the last call is compared because the calls before it differ by row. A call that is set
    // to fail is recorded as well, or the row that fails setAddEnabled could not pass.
    QVERIFY(view.callNames().endsWith(u"setAddEnabled"_s));
    // Add starts enabled, so it may still be enabled only in the row where disabling it is the
    // step that fails.
    QCOMPARE(view.command2Enabled(), failingMember == u"setAddEnabled");
    verifyOthersUntouched(view);
}

void TestWindowCommands::clearEmptiesTheInputOnly_data() {
    QTest::addColumn<QString>("text1");
    QTest::addColumn<bool>("addEnabled");

    QTest::newRow("after a Filter that enabled Add") << u"abcdefgh\r\nabcdefgi"_s << true;
    QTest::newRow("with Add disabled") << u"some text"_s << false;
    // Clearing an empty box still writes it once; the test expects the same single call as for the
    // other rows.
    QTest::newRow("already empty") << QString() << true;
}

void TestWindowCommands::clearEmptiesTheInputOnly() {
    QFETCH(QString, text1);
    QFETCH(bool, addEnabled);

    FakeMainView view;
    fillWindow(view, addEnabled);
    view.setText1(text1);

    main_window::clear(view);

    QCOMPARE(view.text1(), QString());
    QCOMPARE(view.command2Enabled(), addEnabled);
    // Compares names and arguments together: one write of an empty text and no call that touches
    // Add.
    QCOMPARE(view.calls(), (QList<FakeMainView::Call>{{u"setInputText"_s, QString()}}));
    verifyOthersUntouched(view);
}

void TestWindowCommands::clearSwallowsAFailingBox() {
    FakeMainView view;
    fillWindow(view, true);
    view.failOn(u"setInputText"_s);
    // The failed write must not escape from clear, as nothing here would catch it. The box then
    // keeps its text.
    main_window::clear(view);
    QCOMPARE(view.text1(), u"old text"_s);
    QVERIFY(view.command2Enabled());
}

void TestWindowCommands::filterWritesTheInputOnce_data() {
    // No column holds the expected result: it comes from the reference run, so a new row needs
    // only an input and Add's starting state.
    QTest::addColumn<QString>("text1");
    QTest::addColumn<bool>("addEnabled");

    QTest::newRow("codes with repeats")
        << u"看 abcdefgh，t1234567ab 和 ABCDEFGH abcdefgh"_s << false;
    QTest::newRow("no code keeps Add enabled") << u"没有代码"_s << true;
    QTest::newRow("empty input") << QString() << false;
}

void TestWindowCommands::filterWritesTheInputOnce() {
    QFETCH(QString, text1);
    QFETCH(bool, addEnabled);

    // The command's own steps, as a reference for what the window must end with.
    FakeMainView reference;
    fillWindow(reference, addEnabled);
    reference.setText1(text1);
    // Runs without the holding view, so its final Text1 is what the window's single write has to
    // carry.
    filtering::filter(reference);

    FakeMainView view;
    fillWindow(view, addEnabled);
    view.setText1(text1);
    filterAsTheWindowRuns(view);

    QCOMPARE(view.argumentsOf(u"setInputText"_s), QStringList{reference.text1()});
    // The input is also read from the real view just once.
    QCOMPARE(view.argumentsOf(u"inputText"_s).size(), 1);
    // Text1 before the count and Add: its undo step keeps them as they were.
    const QStringList calls = view.callNames();
    // indexOf gives -1 for a name that is not there, so this also fails when the count is never
    // written.
    QVERIFY(calls.indexOf(u"setInputText"_s) < calls.indexOf(u"setCountText"_s));
    // Filter need not touch Add, and a missing call would give -1 and fail the comparison, so the
    // order is checked only when the call was made.
    QVERIFY(!calls.contains(u"setAddEnabled"_s) ||
            calls.indexOf(u"setInputText"_s) < calls.indexOf(u"setAddEnabled"_s));
    QCOMPARE(view.text1(), reference.text1());
    QCOMPARE(view.text2(), reference.text2());
    QCOMPARE(view.text3(), reference.text3());
    QCOMPARE(view.command2Enabled(), reference.command2Enabled());
}

void TestWindowCommands::filterKeepsThePasteWhenTheWriteFails() {
    FakeMainView view;
    fillWindow(view, false);
    view.setText1(u"abcdefgh abcdefgi"_s);
    view.failOn(u"setInputText"_s);
    filterAsTheWindowRuns(view);
    QCOMPARE(view.text1(), u"abcdefgh abcdefgi"_s);
    // The text holds two codes and fillWindow had put "3" here, so "2" shows that the count was
    // still written after the failed write of Text1.
    QCOMPARE(view.text2(), u"2"_s);
}

PINDREL_WINDOW_TEST_MAIN(TestWindowCommands)
