// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_form1_view.h"

#include "main_window/form1.h"
#include "main_window/form1_view.h"
#include "main_window/long_line_layout.h"
#include "main_window/undoable_replacement.h"
#include "window_test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using main_window::Form1;
using main_window::Form1View;

namespace {

QString loneSurrogateText() {
    QString text = u"a"_s;
    text += QChar(0xD800);
    text += u"b"_s;
    return text;
}

} // namespace

void TestForm1View::boxTextsRoundTrip_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addColumn<int>("lines");

    // Lone CR, LF and U+2029 all read back as CR LF. The last column is the number of text blocks,
    // which is one more than the number of breaks.
    QTest::newRow("CR LF") << u"abcdefgh\r\nt1234567ab"_s << u"abcdefgh\r\nt1234567ab"_s << 2;
    QTest::newRow("lone CR") << u"a\rb"_s << u"a\r\nb"_s << 2;
    QTest::newRow("lone LF") << u"a\nb"_s << u"a\r\nb"_s << 2;
    QTest::newRow("paragraph separator") << u"a\u2029b"_s << u"a\r\nb"_s << 2;
    // CR LF counts as one break, the lone CR after it as a second and the LF as a third, so the
    // text has four lines, the second and the last of them empty.
    QTest::newRow("mixed breaks") << u"a\r\n\rb\n"_s << u"a\r\n\r\nb\r\n"_s << 4;
    QTest::newRow("CR LF at the end") << u"abcdefgh\r\n"_s << u"abcdefgh\r\n"_s << 2;
    QTest::newRow("only breaks") << u"\r\n\r\n"_s << u"\r\n\r\n"_s << 3;
    // QTextDocument::toPlainText() turns U+2028 into a line feed and U+00A0 into a space, so this
    // row and the next fail if the box is read that way.
    QTest::newRow("line separator kept") << u"a\u2028b"_s << u"a\u2028b"_s << 1;
    QTest::newRow("no-break space kept") << u"a\u00A0b\u3000c"_s << u"a\u00A0b\u3000c"_s << 1;
    // The length is given because fromUtf16 would otherwise stop at the first NUL; the four units
    // are a, NUL, b, NUL.
    QTest::newRow("NUL kept") << QString::fromUtf16(u"a\0b\0", 4)
                              << QString::fromUtf16(u"a\0b\0", 4) << 1;
    QTest::newRow("beyond the BMP")
        << u"\U0001F4C1 \U00020BB7"_s << u"\U0001F4C1 \U00020BB7"_s << 1;
    QTest::newRow("Chinese and full-width")
        << u"分享码：ａｂｃ，１２３"_s << u"分享码：ａｂｃ，１２３"_s << 1;
    QTest::newRow("lone surrogate kept") << loneSurrogateText() << loneSurrogateText() << 1;
    QTest::newRow("tab kept") << u"a\tb"_s << u"a\tb"_s << 1;
    // An empty document still has one block, hence one line.
    QTest::newRow("empty") << QString() << QString() << 1;
}

void TestForm1View::boxTextsRoundTrip() {
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(int, lines);

    Form1 form;
    Form1View view(form);
    view.setInputText(written);
    QCOMPARE(view.inputText(), read);
    QString pieces;
    // The text may arrive in any number of pieces; only their concatenation has to equal what
    // inputText() returns.
    view.readInputText([&](QStringView piece) { pieces += piece; });
    QCOMPARE(pieces, read);
    QCOMPARE(form.text1()->blockCount(), lines);
    // What the view read it takes back unchanged.
    view.setInputText(read);
    QCOMPARE(view.inputText(), read);

    // The failure box must normalize breaks and split lines just as the input box does, so it is
    // held to the same row.
    view.setFailureText(written);
    QCOMPARE(view.failureText(), read);
    QCOMPARE(form.text3()->blockCount(), lines);
}

void TestForm1View::typedLinesReadAsCrLf() {
    Form1 form;
    Form1View view(form);
    form.show();
    form.text1()->setFocus();
    QTest::keyClicks(form.text1(), u"abcdefgh"_s);
    // Return splits the block and stores no CR or LF in the document, so the CR LF expected below
    // comes from the reading side.
    QTest::keyClick(form.text1(), Qt::Key_Return);
    QTest::keyClicks(form.text1(), u"abcdefgi"_s);
    QCOMPARE(view.inputText(), u"abcdefgh\r\nabcdefgi"_s);
}

void TestForm1View::undoBringsBackEveryCharacter_data() {
    QTest::addColumn<QString>("before");

    QTest::newRow("mixed breaks") << u"a\r\n\rb\n\u2029c\r\n"_s;
    // Ten UTF-16 units: five single ones up to the NUL, two for the first pair, one space and two
    // for the second pair. A wrong length would cut the text or read past it.
    QTest::newRow("odd characters")
        << QString::fromUtf16(u"\u2028\u00A0\u3000\t\0\U0001F4C1 \U00020BB7", 10);
    QTest::newRow("lone surrogate") << loneSurrogateText();
    QTest::newRow("only breaks") << u"\r\n\r\n"_s;
    QTest::newRow("empty") << QString();
    // Laid out as far as it is shown, before and after the undo.
    QTest::newRow("line longer than the long-line limit")
        << QString(3 * main_window::LongLineLayout::longParagraphLength, u'字');
}

void TestForm1View::undoBringsBackEveryCharacter() {
    QFETCH(QString, before);

    Form1 form;
    form.show();
    Form1View view(form);
    view.setInputText(before);
    // The text as read is the reference, not the text as written, because a lone CR or LF already
    // comes back as CR LF before any undo.
    const QString read = view.inputText();
    const QString codes = u"abcdefgh\r\nabcdefgi"_s;
    view.setInputText(codes);
    QPlainTextEdit *box = form.text1();
    // Back and forth twice: each swap, made from the event loop just after,
    // keeps both texts whole.
    for (int round = 0; round < 2; ++round) {
        box->undo();
        QCoreApplication::processEvents();
        QCOMPARE(view.inputText(), read);
        box->redo();
        QCoreApplication::processEvents();
        QCOMPARE(view.inputText(), codes);
    }
}

void TestForm1View::undoKeepsNoHugeText() {
    Form1 form;
    form.show();
    Form1View view(form);
    view.setInputText(u"我的笔记"_s);
    // One character over the limit is the shortest text that must not be kept.
    const QString huge(main_window::longestKeptText + 1, u'a');
    view.setInputText(huge);
    const QString codes = u"abcdefgh"_s;
    view.setInputText(codes);
    QPlainTextEdit *box = form.text1();
    // Neither the huge text nor the one before it comes back.
    QVERIFY(!box->document()->isUndoAvailable());
    // With nothing to undo this call has to leave the box as it is, which the comparison below
    // confirms.
    box->undo();
    QCoreApplication::processEvents();
    QCOMPARE(view.inputText(), codes);

    // Nor is a huge text kept for redo when an undo takes it away.
    view.setInputText(huge);
    // This time the text that was replaced is the short one, so the undo does bring it back; what
    // must be missing afterwards is the step forward to the huge text.
    box->undo();
    QCoreApplication::processEvents();
    QCOMPARE(view.inputText(), codes);
    QVERIFY(!box->document()->isRedoAvailable());
}

// Each replacement names the controls it keeps beside the text; an undo
// brings back those of the last one, and touches no other.
void TestForm1View::undoRestoresTheControlsOfTheLastReplacement() {
    // The replacement is called directly on bare widgets here, so each call can be given its own
    // pair of controls.
    QPlainTextEdit box;
    QLineEdit firstCount;
    QPushButton firstAdd;
    QLineEdit count;
    QPushButton add;
    firstCount.setText(u"1"_s);
    main_window::replaceUndoably(box, u"我的笔记"_s, {firstCount, firstAdd});
    // The state that the undo must bring back is set before the second replacement: count "2" and
    // the button disabled.
    count.setText(u"2"_s);
    add.setEnabled(false);
    main_window::replaceUndoably(box, u"abcdefgh"_s, {count, add});
    // Changed after the replacement, so the undo has to note "3" and the enabled button before it
    // restores "2", or the redo below could not return to them.
    count.setText(u"3"_s);
    add.setEnabled(true);
    // The first pair now differs from its state at the first replacement, "1". If the undo reached
    // back to that pair, the text would no longer be the one set here.
    firstCount.setText(u"不动"_s);
    firstAdd.setEnabled(true);

    box.undo();
    QCoreApplication::processEvents();
    QCOMPARE(box.toPlainText(), u"我的笔记"_s);
    QCOMPARE(count.text(), u"2"_s);
    QVERIFY(!add.isEnabled());
    QCOMPARE(firstCount.text(), u"不动"_s);
    QVERIFY(firstAdd.isEnabled());
    box.redo();
    QCoreApplication::processEvents();
    QCOMPARE(box.toPlainText(), u"abcdefgh"_s);
    QCOMPARE(count.text(), u"3"_s);
    QVERIFY(add.isEnabled());
}

void TestForm1View::appendAddsToTheFailureBox_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("after");

    QTest::newRow("onto an empty box")
        << QString() << QStringList{u"abcdefgh 分享已到期\r\n"_s} << u"abcdefgh 分享已到期\r\n"_s;
    QTest::newRow("line by line") << QString()
                                  << QStringList{u"abcdefgh\r\n"_s, u"abcdefgi\r\n"_s,
                                                 u"t1234567ab\r\n"_s}
                                  << u"abcdefgh\r\nabcdefgi\r\nt1234567ab\r\n"_s;
    // The first piece begins with a break and the second continues the same line, so appending
    // must neither add a break of its own between pieces nor lose one that a piece brings.
    QTest::newRow("onto earlier text")
        << u"旧的一行"_s << QStringList{u"\r\n新的"_s, u"一行"_s} << u"旧的一行\r\n新的一行"_s;
    // The second piece is NUL, CR, LF, three units. With the two units of the emoji and the
    // no-break space the result has six.
    QTest::newRow("odd characters")
        << QString() << QStringList{u"\U0001F600\u00A0"_s, QString::fromUtf16(u"\0\r\n", 3)}
        << QString::fromUtf16(u"\U0001F600\u00A0\0\r\n", 6);
    QTest::newRow("empty piece") << u"x"_s << QStringList{QString()} << u"x"_s;
}

void TestForm1View::appendAddsToTheFailureBox() {
    QFETCH(QString, before);
    QFETCH(QStringList, pieces);
    QFETCH(QString, after);

    Form1 form;
    Form1View view(form);
    view.setFailureText(before);
    for (const QString &piece : pieces)
        view.appendFailureText(piece);
    QCOMPARE(view.failureText(), after);
    // Appending must reach the failure box alone; the input box was never written and stays empty.
    QCOMPARE(view.inputText(), QString());
}

void TestForm1View::countCaptionAndAddStatePassThrough() {
    Form1 form;
    Form1View view(form);

    view.setCountText(u"330000"_s);
    QCOMPARE(form.text2()->text(), u"330000"_s);
    QCOMPARE(view.countText(), u"330000"_s);
    // The count box stays disabled for the user although the view writes to it.
    QVERIFY(!form.text2()->isEnabled());

    // File names in the result line are shown as they are, never as markup.
    const QString caption = u"共添加 2 个 <b>名</b> & 1 个失败"_s;
    view.setResultCaption(caption);
    QCOMPARE(form.label2()->text(), caption);
    QCOMPARE(view.resultCaption(), caption);

    // A fresh form starts with the button disabled, so the first call below is a real change; both
    // directions are then checked on the control.
    QVERIFY(!view.isAddEnabled());
    view.setAddEnabled(true);
    QVERIFY(form.command2()->isEnabled());
    QVERIFY(view.isAddEnabled());
    view.setAddEnabled(false);
    QVERIFY(!form.command2()->isEnabled());
}

PINDREL_WINDOW_TEST_MAIN(TestForm1View)
