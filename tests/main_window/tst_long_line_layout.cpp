// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_long_line_layout.h"

#include "main_window/form1.h"
#include "main_window/form1_view.h"
#include "main_window/long_line_layout.h"
#include "paste_generator.h"
#include "window_test_main.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <random>

using namespace Qt::StringLiterals;
using main_window::LongLineLayout;

namespace {

constexpr int kLong = LongLineLayout::kLongLine;

QString randomRun(const QString &alphabet, qsizetype length) {
    std::mt19937 random(7);
    std::uniform_int_distribution<qsizetype> pick(0, alphabet.size() - 1);
    QString text;
    for (qsizetype i = 0; i < length; ++i)
        text += alphabet[pick(random)];
    return text;
}

// Where each line of the box's first paragraph starts, laid out to its end.
QList<int> lineStarts(QPlainTextEdit &box) {
    box.moveCursor(QTextCursor::End);
    const QTextBlock block = box.document()->firstBlock();
    box.document()->documentLayout()->blockBoundingRect(block);
    QList<int> starts;
    for (int i = 0; i < block.layout()->lineCount(); ++i)
        starts.append(block.layout()->lineAt(i).textStart());
    return starts;
}

// The same for `text` laid out whole by Qt, as the box would lay out a short
// paragraph.
QList<int> qtLineStarts(const QPlainTextEdit &box, const QString &text) {
    QTextLayout layout(text, box.document()->defaultFont(), box.viewport());
    layout.setTextOption(box.document()->defaultTextOption());
    const qreal width = box.viewport()->width() - 2 * box.document()->documentMargin();
    QList<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        starts.append(line.textStart());
    }
    layout.endLayout();
    return starts;
}

struct ShownForm {
    Form1 form;
    Form1View view{form};
    ShownForm() {
        form.show();
        QCoreApplication::processEvents();
    }
    QPlainTextEdit &box() { return *form.text1(); }
    QTextLayout &firstLayout() { return *box().document()->firstBlock().layout(); }
};

} // namespace

void TestLongLineLayout::breaksLinesAsQtDoes_data() {
    QTest::addColumn<QString>("text");

    QTest::newRow("forum text as one paragraph")
        << pastegen::generateParagraph(3 * kLong, 3).text.left(3 * kLong);
    QTest::newRow("one run without a place to break")
        << randomRun(u"abcdef0123456789"_s, 2 * kLong);
    QTest::newRow("words and runs longer than a line")
        << randomRun(u"abcdefghijklmnopqrstuvwxyz      "_s, kLong) +
               randomRun(u"abcdefghijklmnopqrstuvwxyz0123456789"_s, 500) + u" end "_s.repeated(600);
    QTest::newRow("Chinese with punctuation")
        << u"下载链接在这里，请及时保存。（备用）"_s.repeated(kLong / 10);
    QTest::newRow("no-break spaces, tabs and a line separator")
        << (u"code\u00A0list\tof\u2028files and more words "_s).repeated(kLong / 20);
}

// A long paragraph breaks where Qt's word wrapping breaks a short one.
void TestLongLineLayout::breaksLinesAsQtDoes() {
    QFETCH(QString, text);
    QVERIFY(text.size() > kLong);
    ShownForm shown;
    shown.view.setInputText(text);
    QCOMPARE(lineStarts(shown.box()), qtLineStarts(shown.box(), text));
}

void TestLongLineLayout::laysOutOnlyWhatIsShown() {
    const QString text = pastegen::generateUnbrokenLine(1'000'000, 5);
    ShownForm shown;
    shown.view.setInputText(text);
    QCoreApplication::processEvents();

    // A few screens of lines, not the thirty thousand of the whole line.
    const int lines = shown.firstLayout().lineCount();
    QVERIFY2(lines > 0 && lines < 1000, qPrintable(QString::number(lines)));
    QCOMPARE(shown.view.inputText(), text);

    // Scrolling down lays more out, and the scroll bar reaches further.
    QScrollBar *bar = shown.box().verticalScrollBar();
    const int reach = bar->maximum();
    for (int step = 0; step < 20; ++step) {
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
    }
    QVERIFY(shown.firstLayout().lineCount() > lines);
    QVERIFY(bar->maximum() > reach);
}

void TestLongLineLayout::followsTheCursorToTheEnd() {
    const QString text = pastegen::generateUnbrokenLine(200'000, 6);
    ShownForm shown;
    shown.view.setInputText(text);
    shown.box().setFocus();
    QTest::keyClick(&shown.box(), Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();

    const QTextLayout &layout = shown.firstLayout();
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    QCOMPARE(last.textStart() + last.textLength(), text.size());
    // The cursor is shown at the end, and typing goes on there.
    QVERIFY(shown.box().viewport()->rect().contains(shown.box().cursorRect().center()));
    QTest::keyClicks(&shown.box(), u" t1abcdef01"_s);
    QCOMPARE(shown.view.inputText(), text + u" t1abcdef01"_s);
}

void TestLongLineLayout::editsInsideALongLine() {
    const QString text = randomRun(u"abcdefghij "_s, 100'000);
    ShownForm shown;
    shown.view.setInputText(text);
    shown.box().setFocus();
    QTest::keyClicks(&shown.box(), u"abc"_s);
    QTest::keyClick(&shown.box(), Qt::Key_Delete);
    QCoreApplication::processEvents();

    QCOMPARE(shown.view.inputText(), u"abc"_s + text.mid(1));
    // Laid out again after the edit, still only near the cursor.
    const int lines = shown.firstLayout().lineCount();
    QVERIFY2(lines > 0 && lines < 1000, qPrintable(QString::number(lines)));
    QCOMPARE(shown.firstLayout().lineAt(0).textStart(), 0);
}

PINDREL_WINDOW_TEST_MAIN(TestLongLineLayout)
