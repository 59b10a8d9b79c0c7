// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_long_line_layout.h"

#include "main_window/form1.h"
#include "main_window/form1_view.h"
#include "main_window/long_line_layout.h"
#include "main_window/overlong_lines.h"
#include "paste_generator.h"
#include "random_text.h"
#include "window_test_main.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QImage>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <random>

using namespace Qt::StringLiterals;
using main_window::Form1;
using main_window::Form1View;
using main_window::LongLineLayout;

namespace {

constexpr int longLength = LongLineLayout::longParagraphLength;

// Words of `letters`, each 1 to `longest` long, with `gap` after each.
QString words(const QString &letters, int longest, const QString &gap, qsizetype length) {
    std::mt19937 random(11);
    std::uniform_int_distribution<int> wordLength(1, longest);
    QString text;
    while (text.size() < length) {
        const int wordSize = wordLength(random);
        text += randomText(letters, random(), wordSize) + gap;
    }
    return text.left(length);
}

QString forumParagraph(qsizetype length) {
    return pastegen::generateParagraph(3 * length, 3).text.left(length);
}

// The window's input box, shown, taking text as 粘贴 gives it.
struct ShownForm {
    Form1 form;
    Form1View view{form};
    ShownForm() {
        form.show();
        QCoreApplication::processEvents();
    }
    QPlainTextEdit &box() { return *form.text1(); }
    LongLineLayout &layout() { return *LongLineLayout::of(box()); }
    QTextBlock firstBlock() { return box().document()->firstBlock(); }
    bool waitForLayout() {
        QSignalSpy finished(&layout(), &LongLineLayout::layoutFinished);
        return !layout().isLayingOut() || finished.wait(120'000);
    }
};

// A plain box of the same size, font and wrap mode, shown, holding `text`.
struct PlainBox {
    QPlainTextEdit box;
    PlainBox(const QPlainTextEdit &like, const QString &text) {
        box.setFont(like.font());
        box.setFixedSize(like.size());
        box.setVerticalScrollBarPolicy(like.verticalScrollBarPolicy());
        box.setHorizontalScrollBarPolicy(like.horizontalScrollBarPolicy());
        box.setLineWrapMode(like.lineWrapMode());
        box.setWordWrapMode(like.wordWrapMode());
        box.setPlainText(text);
        box.show();
        QCoreApplication::processEvents();
    }
};

// Where each line of the box's first paragraph starts.
QList<int> lineStarts(const QPlainTextEdit &box) {
    const QTextBlock block = box.document()->firstBlock();
    box.document()->documentLayout()->blockBoundingRect(block);
    QList<int> starts;
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        starts.append(block.layout()->lineAt(i).textStart());
    return starts;
}

// A paragraph of `length`, then `count` short lines.
QString paragraphThenShortLines(qsizetype length, int count) {
    QString text = forumParagraph(length);
    for (int i = 1; i <= count; ++i)
        text += u"\nreply "_s + QString::number(i);
    return text;
}

QStringList repeated(const QString &key, int times) {
    QStringList keys;
    for (int i = 0; i < times; ++i)
        keys.append(key);
    return keys;
}

// A key as the user presses it, written as "Ctrl+End".
void press(QWidget *widget, const QString &key) {
    const QKeyCombination combination = QKeySequence(key)[0];
    QTest::keyClick(widget, combination.key(), combination.keyboardModifiers());
}

QAccessibleTextInterface *textInterfaceOf(QPlainTextEdit &box) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    return accessible != nullptr ? accessible->textInterface() : nullptr;
}

// Pastes `text` with assistive technology on; the box as a screen reader
// then reaches it.
QAccessibleTextInterface *pasteForScreenReader(ShownForm &shown, const QString &text) {
    QAccessible::setActive(true);
    shown.view.setInputText(text);
    return textInterfaceOf(shown.box());
}

} // namespace

void TestLongLineLayout::cleanup() {
    QAccessible::setActive(false);
}

void TestLongLineLayout::breaksLinesAsQtDoes_data() {
    QTest::addColumn<QString>("text");

    const QString letters = u"abcdefghijklmnopqrstuvwxyz"_s;
    QTest::newRow("forum text as one paragraph") << forumParagraph(3 * longLength);
    QTest::newRow("numbers and spaces") << words(u"0123456789"_s, 8, u" "_s, 2 * longLength + 1);
    QTest::newRow("numbers, full-width commas and spaces")
        << words(u"0123456789"_s, 6, u"， "_s, 2 * longLength);
    QTest::newRow("Chinese with punctuation")
        << u"下载链接在这里，请及时保存。（备用）"_s.repeated(longLength / 10);
    QTest::newRow("an opening bracket and a space after words")
        << words(letters + u"中文"_s, 9, u"（ "_s, 3 * longLength);
    QTest::newRow("one run without a place to break")
        << randomText(u"abcdef0123456789"_s, 7, 5 * longLength);
    QTest::newRow("runs longer than a line among words")
        << words(letters, 9, u" "_s, longLength) + randomText(letters, 7, 3000) +
               u" end "_s.repeated(600) + randomText(u"0123456789"_s, 7, 700) +
               words(letters, 5, u" "_s, longLength);
    QTest::newRow("no-break spaces, tabs and line separators")
        << u"code\u00A0list\tof\u2028files and more words "_s.repeated(longLength / 20);
    QTest::newRow("Korean without spaces")
        << randomText(u"한국어텍스트입니다"_s, 7, 2 * longLength);
    QTest::newRow("beyond the BMP")
        << u"\U0001F600\U0001F4C1 \U00020BB7文件 "_s.repeated(longLength / 6);
}

// A long paragraph breaks where Qt's word wrapping breaks it in a plain box.
void TestLongLineLayout::breaksLinesAsQtDoes() {
    QFETCH(QString, text);
    QVERIFY(text.size() > longLength && text.size() <= 50'000);
    ShownForm shown;
    shown.view.setInputText(text);
    shown.layout().finishLayout();
    const PlainBox plain(shown.box(), text);
    const QList<int> starts = lineStarts(shown.box());
    QCOMPARE(starts, lineStarts(plain.box));
    QCOMPARE(shown.firstBlock().lineCount(), starts.size());
}

void TestLongLineLayout::laysALongLineOutWholeInSlices() {
    const QString text = pastegen::generateUnbrokenLine(5'000'000, 5);
    ShownForm shown;
    bool eventLoopRan = false;
    QTimer::singleShot(0, &shown.form, [&] { eventLoopRan = true; });
    shown.view.setInputText(text);
    QVERIFY(shown.layout().isLayingOut());

    // While the rest is laid out the window paints, and the scroll bar's range
    // is estimated for the whole line, not the part laid out so far.
    QCoreApplication::processEvents();
    QScrollBar &bar = *shown.box().verticalScrollBar();
    const int estimate = bar.maximum();
    QVERIFY(shown.firstBlock().layout()->lineCount() < estimate);
    QVERIFY(shown.waitForLayout());
    QVERIFY(eventLoopRan);

    const QTextLayout &layout = *shown.firstBlock().layout();
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    QCOMPARE(last.textStart() + last.textLength(), text.size());
    QCOMPARE(shown.box().document()->lineCount(), layout.lineCount());
    // Qt's range: every line but those shown at the end.
    QCOMPARE(bar.maximum() + bar.pageStep(), layout.lineCount());
    QVERIFY2(estimate >= bar.maximum() && estimate < 1.5 * bar.maximum(),
             qPrintable(u"%1 against %2"_s.arg(estimate).arg(bar.maximum())));
    QCOMPARE(shown.view.inputText(), text);
}

void TestLongLineLayout::keysMoveAsInAPlainBox_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys");

    const QString shortTail = paragraphThenShortLines(15'000, 10);
    QTest::newRow("15,000 characters then 10 short lines: Ctrl+End, PageUp")
        << shortTail << QStringList{u"Ctrl+End"_s, u"PgUp"_s};
    QTest::newRow("the same: Ctrl+End, PageUp three times")
        << shortTail << QStringList{u"Ctrl+End"_s} + repeated(u"PgUp"_s, 3);
    QTest::newRow("the same: PageDown six times from the top")
        << shortTail << repeated(u"PgDown"_s, 6);
    QTest::newRow("200,000 characters then 40 short lines: Up 40 times from the end")
        << paragraphThenShortLines(200'000, 40)
        << QStringList{u"Ctrl+End"_s} + repeated(u"Up"_s, 40);
    QTest::newRow("down through the paragraph, then to its line's end, selecting up")
        << shortTail << repeated(u"Down"_s, 20) + QStringList{u"End"_s, u"Shift+Up"_s};
}

// Keys pressed at once after the paste, while the paragraph is still being
// laid out, move the cursor and the view as in a plain box.
void TestLongLineLayout::keysMoveAsInAPlainBox() {
    QFETCH(QString, text);
    QFETCH(QStringList, keys);

    ShownForm shown;
    shown.view.setInputText(text);
    PlainBox plain(shown.box(), text);
    for (const QString &key : keys) {
        press(&shown.box(), key);
        press(&plain.box, key);
    }
    QCoreApplication::processEvents();
    QCOMPARE(shown.box().textCursor().position(), plain.box.textCursor().position());
    QCOMPARE(shown.box().textCursor().anchor(), plain.box.textCursor().anchor());
    QCOMPARE(shown.box().verticalScrollBar()->value(), plain.box.verticalScrollBar()->value());
}

void TestLongLineLayout::screenReaderGetsTheLineAtAnOffset_data() {
    QTest::addColumn<double>("share");

    QTest::newRow("offset 3,000") << 3000 / 1e6;
    QTest::newRow("a quarter in") << 0.25;
    QTest::newRow("half way") << 0.5;
    QTest::newRow("near the end") << 0.99;
}

// Right after a paste of a 1 MB line, with assistive technology on.
void TestLongLineLayout::screenReaderGetsTheLineAtAnOffset() {
    QFETCH(double, share);

    const QString text = pastegen::generateUnbrokenLine(1'000'000, 8);
    ShownForm shown;
    QAccessibleTextInterface *reader = pasteForScreenReader(shown, text);
    QVERIFY(reader != nullptr);

    const int offset = int(share * text.size());
    int start = -1;
    int end = -1;
    const QString line = reader->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
    const QTextLine expected = shown.firstBlock().layout()->lineForTextPosition(offset);
    QVERIFY(expected.isValid());
    QCOMPARE(start, expected.textStart());
    QCOMPARE(end, expected.textStart() + expected.textLength());
    QCOMPARE(line, text.mid(start, end - start));
    // Where the characters are on the screen is known too.
    QVERIFY(!reader->characterRect(offset).isEmpty());
}

// "Say all": line after line from the start, to the end and no further. Qt's
// reader walks the layout's lines from the first for every question, in a
// plain box too, so a line of 250,000 characters serves.
void TestLongLineLayout::screenReaderReadsALongLineToItsEnd() {
    const QString text = pastegen::generateUnbrokenLine(250'000, 9);
    ShownForm shown;
    QAccessibleTextInterface *reader = pasteForScreenReader(shown, text);
    QVERIFY(reader != nullptr);

    QString read;
    int lines = 0;
    for (int offset = 0; offset < text.size(); ++lines) {
        int start = -1;
        int end = -1;
        read += reader->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        QCOMPARE(start, offset);
        QVERIFY(end > offset);
        offset = end;
    }
    QCOMPARE(read, text);
    QCOMPARE(lines, shown.firstBlock().layout()->lineCount());
}

// A paste while the box shows the end of another long line starts at the top,
// laid out as far as it is shown, not down to the old top line.
void TestLongLineLayout::newTextShowsFromItsTop() {
    ShownForm shown;
    shown.view.setInputText(pastegen::generateUnbrokenLine(5'000'000, 3));
    press(&shown.box(), u"Ctrl+End"_s);
    QCoreApplication::processEvents();
    QScrollBar &bar = *shown.box().verticalScrollBar();
    QVERIFY(bar.value() > 100'000);

    shown.view.setInputText(pastegen::generateUnbrokenLine(5'000'000, 4));
    const int laidOut = shown.firstBlock().layout()->lineCount();
    QCoreApplication::processEvents();
    QCOMPARE(bar.value(), 0);
    QCOMPARE(shown.box().textCursor().position(), 0);
    QVERIFY(shown.waitForLayout());
    QVERIFY2(laidOut < shown.firstBlock().layout()->lineCount() / 2,
             qPrintable(QString::number(laidOut)));
}

void TestLongLineLayout::paragraphLaidOutAnewWhileInSlices_data() {
    QTest::addColumn<QString>("change");

    QTest::newRow("a new font") << u"font"_s;
    QTest::newRow("a new width") << u"width"_s;
    QTest::newRow("a new paste") << u"paste"_s;
}

// A paragraph whose layout goes on in slices is laid out again from its
// start when the box's font, width or text changes in the middle: to its
// end, with the lines a box that had it so from the start gives.
void TestLongLineLayout::paragraphLaidOutAnewWhileInSlices() {
    QFETCH(QString, change);

    ShownForm shown;
    QString text = pastegen::generateUnbrokenLine(3'000'000, 5);
    shown.view.setInputText(text);
    QCoreApplication::processEvents();
    QVERIFY(shown.layout().isLayingOut());
    if (change == u"font") {
        QFont font = shown.box().font();
        font.setPixelSize(21);
        shown.box().setFont(font);
    } else if (change == u"width") {
        shown.box().resize(shown.box().width() - 60, shown.box().height());
    } else {
        text = pastegen::generateUnbrokenLine(3'000'000, 6);
        shown.view.setInputText(text);
    }
    QVERIFY(shown.waitForLayout());

    const QTextLayout &layout = *shown.firstBlock().layout();
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    QCOMPARE(last.textStart() + last.textLength(), text.size());
    QCOMPARE(shown.box().document()->lineCount(), layout.lineCount());
    ShownForm fresh;
    fresh.box().setFont(shown.box().font());
    fresh.box().resize(shown.box().size());
    fresh.view.setInputText(text);
    fresh.layout().finishLayout();
    QCOMPARE(lineStarts(shown.box()), lineStarts(fresh.box()));
}

void TestLongLineLayout::editsInsideALongLine() {
    const QString text = forumParagraph(100'000);
    ShownForm shown;
    shown.view.setInputText(text);
    QTextCursor cursor = shown.box().textCursor();
    cursor.setPosition(50'000);
    shown.box().setTextCursor(cursor);
    shown.box().setFocus();
    QTest::keyClicks(&shown.box(), u" t1abcdef01 "_s);
    QTest::keyClick(&shown.box(), Qt::Key_Delete);

    const QString edited = text.left(50'000) + u" t1abcdef01 "_s + text.mid(50'001);
    QCOMPARE(shown.view.inputText(), edited);
    QCOMPARE(shown.box().textCursor().position(), 50'012);
    QVERIFY(shown.waitForLayout());
    // Laid out again whole, as a plain box lays the edited text out.
    QCOMPARE(lineStarts(shown.box()), lineStarts(PlainBox(shown.box(), edited).box));
}

// With letters 80 pixels high, a paragraph of 2,000,000 of them reaches
// further down than Qt's layout can place a line: pastes it into `shown`'s
// box, laid out to its end, and returns its text.
QString pasteParagraphTooLongForQt(ShownForm &shown) {
    QString text = randomText(u"abcdefghijklmnopqrstuvwxyz"_s, 7, 2'000'000);
    QFont font = shown.box().font();
    font.setPixelSize(80);
    shown.box().setFont(font);
    shown.view.setInputText(text);
    shown.layout().finishLayout();
    QCoreApplication::processEvents();
    return text;
}

// Its lines are laid out, shown and moved through here.
void TestLongLineLayout::paragraphTooLongForQtIsShownAndMovedIn() {
    ShownForm shown;
    const QString text = pasteParagraphTooLongForQt(shown);

    const main_window::OverlongLines *lines = shown.layout().overlongLines(shown.firstBlock());
    QVERIFY(lines != nullptr);
    QVERIFY(lines->isDone());
    QCOMPARE(lines->lineStart(0), 0);
    for (int line = 1; line < lines->lineCount(); ++line)
        QVERIFY(lines->lineStart(line) > lines->lineStart(line - 1));
    QCOMPARE(lines->lineEnd(lines->lineCount() - 1), text.size());
    QScrollBar &bar = *shown.box().verticalScrollBar();
    QCOMPARE(shown.firstBlock().lineCount(), lines->lineCount());
    QVERIFY(bar.maximum() >= lines->lineCount() - 1);

    // Its lines are drawn where the box is scrolled to.
    bar.setValue(lines->lineCount() / 2);
    const QImage shot = shown.box().viewport()->grab().toImage();
    const QColor base = shown.box().palette().base().color();
    int drawn = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            drawn += shot.pixelColor(x, y) != base;
    QVERIFY(drawn > shot.width());

    // The cursor's keys go through its lines, and the view follows them.
    shown.box().setFocus();
    press(&shown.box(), u"Ctrl+End"_s);
    QCOMPARE(shown.box().textCursor().position(), text.size());
    const int lastLine = lines->lineCount() - 1;
    QCOMPARE(bar.value(), std::min(bar.maximum(), lastLine));
    press(&shown.box(), u"Home"_s);
    QCOMPARE(shown.box().textCursor().position(), lines->lineStart(lastLine));
    press(&shown.box(), u"Up"_s);
    QCOMPARE(shown.box().textCursor().position(), lines->lineStart(lastLine - 1));
    press(&shown.box(), u"Shift+Right"_s);
    QCOMPARE(shown.box().textCursor().selectedText(), text.mid(lines->lineStart(lastLine - 1), 1));
    press(&shown.box(), u"Backspace"_s);
    QCOMPARE(shown.view.inputText().size(), text.size() - 1);

    // A click lands on the line shown under it.
    shown.layout().finishLayout();
    lines = shown.layout().overlongLines(shown.firstBlock());
    QVERIFY(lines != nullptr);
    bar.setValue(1000);
    QTest::mouseClick(shown.box().viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(shown.box().textCursor().position(), lines->lineStart(1000));
}

void TestLongLineLayout::readOnlyBoxKeepsAParagraphTooLongForQt_data() {
    QTest::addColumn<QString>("key");

    QTest::newRow("Backspace") << u"Backspace"_s;
    QTest::newRow("Delete") << u"Del"_s;
}

// The keys that remove a character leave a read-only box as it is, in such a
// paragraph too.
void TestLongLineLayout::readOnlyBoxKeepsAParagraphTooLongForQt() {
    QFETCH(QString, key);

    ShownForm shown;
    const QString text = pasteParagraphTooLongForQt(shown);
    QVERIFY(shown.layout().overlongLines(shown.firstBlock()) != nullptr);
    QTextCursor cursor = shown.box().textCursor();
    cursor.setPosition(1'000'000);
    shown.box().setTextCursor(cursor);
    shown.box().setReadOnly(true);
    shown.box().setFocus();
    press(&shown.box(), key);
    QCOMPARE(shown.view.inputText(), text);
}

PINDREL_WINDOW_TEST_MAIN(TestLongLineLayout)
