// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_huge_paste.h"

#include "fakes/inert_window.h"
#include "main_window/long_line_layout.h"
#include "main_window/overlong_lines.h"
#include "paste_generator.h"
#include "reference_codes.h"
#include "window_test_main.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

// Drives one unbroken line of 100'000'000 characters through paste, cursor movement and filtering
// in a real window. The expected codes are worked out from the generated line before the window
// exists, and the line itself is freed when the lambda returns, as its UTF-16 form alone takes 200
// MB. After the paste the clipboard is cleared, since the box now holds the text.
void TestHugePaste::lineOf100MegabytesPastesMovesAndFilters() {
    const QString codes = [] {
        const QString line = pastegen::generateUnbrokenLine(100'000'000, 2026);
        QGuiApplication::clipboard()->setText(line);
        return reference::codeList(line);
    }();
    InertWindow window;
    QPlainTextEdit &box = *window.form.text1();
    QTest::mouseClick(window.form.command3(), Qt::LeftButton);
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->clear();

    // Its beginning is shown, laid out in lines of our own.
    const QTextBlock block = box.document()->firstBlock();
    // A block's length includes its separator, so one is taken off.
    QCOMPARE(block.length() - 1, 100'000'000);
    const auto *layout = main_window::LongLineLayout::of(box);
    const main_window::OverlongLines *lines = layout->overlongLines(block);
    QVERIFY(lines != nullptr);
    QVERIFY(lines->lineCount() > 0);
    QCOMPARE(lines->lineStart(0), 0);
    QVERIFY(box.verticalScrollBar()->maximum() > 2'000'000);

    box.setFocus();
    QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
    QCoreApplication::processEvents();
    QCOMPARE(box.textCursor().position(), 100'000'000);

    QTest::mouseClick(window.form.command1(), Qt::LeftButton);
    // The codes are joined by CR LF with none at the end: two breaks mean three codes.
    QCOMPARE(window.form.text2()->text(), QString::number(codes.count(u"\r\n"_s) + 1));
    QCOMPARE(box.toPlainText().replace(u'\n', u"\r\n"_s), codes);
    QVERIFY(window.form.command2()->isEnabled());
    QCOMPARE(window.messages.shown, QStringList());
}

PINDREL_WINDOW_TEST_MAIN(TestHugePaste)
