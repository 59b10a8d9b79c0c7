// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_form1.h"

#include "fakes/inert_window.h"
#include "main_window/form1.h"
#include "main_window/form1_wiring.h"
#include "platform/message_box.h"
#include "platform/widgets/qt_clipboard.h"
#include "window_test_main.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QUrl>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// No box may ever open from these handlers.
using Window = InertWindow;
using main_window::Form1;

// A post the clipboard holds for 粘贴, and a text it holds afterwards.
const QString pastedPost = u"分享 abcdefgi 。\n第二行"_s;
// Replaces the post on the clipboard after it was pasted, so a test can tell a fresh reading of
// the clipboard from the text an undo brings back.
const QString anotherClipboardText = u"另一段文本"_s;

// Lets one table column hold the expected text of every kind of control, although each kind has
// its own accessor. A control of another type gives a text that no row expects, so the comparison
// fails instead of passing on an empty string.
QString shownText(const QWidget *control) {
    if (const auto *button = qobject_cast<const QPushButton *>(control))
        return button->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (const auto *line = qobject_cast<const QLineEdit *>(control))
        return line->text();
    if (const auto *box = qobject_cast<const QPlainTextEdit *>(control))
        return box->toPlainText();
    return u"<unknown control>"_s;
}

// A double-click as the platform delivers it: press, release, press, release,
// from which the application makes the double-click event itself.
void doubleClick(QPlainTextEdit *box, QPoint where) {
    QWidget *window = box->window();
    // Sent to the native window, so the position has to be mapped from the box's viewport to the
    // window. Windows must be on screen before this is used.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       box->viewport()->mapTo(window, where));
}

// Chinese text as an input method hands it to the box: one commit string.
void typeChinese(QPlainTextEdit *box, const QString &text) {
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // Delivered at once, so the text stands in the box, at the cursor, when this returns.
    QApplication::sendEvent(box, &commit);
}

// Ctrl+Z or Ctrl+Shift+Z, or 撤消 or 重做 in the box's menu unless greyed out.
void undoOrRedo(QPlainTextEdit *box, bool byMenu, bool undo) {
    if (byMenu) {
        // Built anew for each call, so its items show what can be undone at this moment. The
        // caller owns the menu, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(box->createStandardContextMenu());
        // Looked up by object name, because the caption changes with the installed translation.
        QAction *item = menu->findChild<QAction *>(undo ? u"edit-undo"_s : u"edit-redo"_s);
        QVERIFY(item != nullptr);
        // A greyed item does nothing, just as the keys do nothing when no step is left, so a test
        // may ask for more undos than there are.
        if (item->isEnabled())
            item->trigger();
    } else {
        QTest::keySequence(box, undo ? QKeySequence::Undo : QKeySequence::Redo);
    }
}

// Turns an action word from a table into mouse or key input, so that commands run through the
// window's wiring and not by direct calls. Paste takes whatever the clipboard holds, so the caller
// fills it first. An unknown word fails the test.
void runAction(Window &window, const QString &action) {
    Form1 &form = window.form;
    if (action == u"paste")
        QTest::mouseClick(form.command3(), Qt::LeftButton);
    else if (action == u"filter")
        QTest::mouseClick(form.command1(), Qt::LeftButton);
    else if (action == u"clear")
        doubleClick(form.text1(), {10, 10});
    else if (action == u"append") {
        form.text1()->setFocus();
        // A paste leaves the cursor at the start, so it has to be moved before text can be added
        // at the end.
        QTest::keyClick(form.text1(), Qt::Key_End, Qt::ControlModifier);
        typeChinese(form.text1(), u" 补充"_s);
    } else if (action == u"type") {
        // Typed at the end and taken back, so only the keys could change the state.
        form.text1()->setFocus();
        QTest::keyClick(form.text1(), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(form.text1(), u" x"_s);
        // Two characters were typed, a space and x, hence two Backspaces.
        QTest::keyClick(form.text1(), Qt::Key_Backspace);
        QTest::keyClick(form.text1(), Qt::Key_Backspace);
    } else
        QFAIL(qPrintable(u"unknown action "_s + action));
}

} // namespace

void TestForm1::controlsMatchTheLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");

    // Pixels at 15 twips each, from the left and top of the client area.
    QTest::newRow("Text1") << u"Text1"_s << u"QPlainTextEdit"_s << QRect(8, 8, 249, 105)
                           << QString() << true;
    QTest::newRow("Command1") << u"Command1"_s << u"QPushButton"_s << QRect(264, 48, 49, 17)
                              << u"筛选"_s << true;
    QTest::newRow("Text2") << u"Text2"_s << u"QLineEdit"_s << QRect(280, 117, 33, 18) << QString()
                           << false;
    QTest::newRow("Command2") << u"Command2"_s << u"QPushButton"_s << QRect(264, 88, 49, 17)
                              << u"添加"_s << false;
    // Label1 reaches from x 256 to 288 and Text2 starts at 280, so the two overlap;
    // countBoxIsDrawnAboveItsLabel checks which one is on top.
    QTest::newRow("Label1") << u"Label1"_s << u"QLabel"_s << QRect(256, 120, 33, 17) << u"共计"_s
                            << true;
    QTest::newRow("Text3") << u"Text3"_s << u"QPlainTextEdit"_s << QRect(8, 144, 305, 73)
                           << QString() << true;
    // Written as an escape because the full-width colon is easily taken for the ASCII one.
    QTest::newRow("Label2") << u"Label2"_s << u"QLabel"_s << QRect(8, 120, 241, 17)
                            << u"结果信息\uFF1A"_s << true;
    QTest::newRow("Command3") << u"Command3"_s << u"QPushButton"_s << QRect(264, 8, 49, 17)
                              << u"粘贴"_s << true;
}

void TestForm1::controlsMatchTheLayout() {
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(bool, enabled);

    Form1 form;
    form.show();
    // Direct children only: geometry() is relative to the parent, so the expected rectangles hold
    // just for controls placed on the form itself.
    const auto *control = form.findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    QVERIFY(control != nullptr);
    // The name comes from the nearest class with a meta-object, so a subclass with its own
    // Q_OBJECT would appear under its own name here.
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(shownText(control), text);
    QCOMPARE(control->isEnabled(), enabled);
    QVERIFY(control->isVisible());
}

void TestForm1::windowHasAFixedBorderAndNoMaximizeBox() {
    Form1 form;
    form.show();
    QCOMPARE(form.windowTitle(), u"Pindrel v1127"_s);
    QCOMPARE(form.size(), QSize(321, 226));
    // Minimum and maximum equal to the size are what keeps the user from resizing the window.
    QCOMPARE(form.minimumSize(), QSize(321, 226));
    QCOMPARE(form.maximumSize(), QSize(321, 226));
    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
}

void TestForm1::buttonsAreNeverDefaultAndCarryNoAccessKey() {
    Form1 form;
    // A default or auto-default button could be pressed by Enter, and an ampersand in the caption
    // would make an Alt shortcut.
    for (const QPushButton *button : {form.command1(), form.command2(), form.command3()}) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->text().contains(u'&'), qPrintable(button->objectName()));
    }
    // Enter in the input box makes a new line and presses nothing.
    Window window;
    window.form.text1()->setFocus();
    QTest::keyClicks(window.form.text1(), u"a"_s);
    QTest::keyClick(window.form.text1(), Qt::Key_Return);
    QCOMPARE(window.form.text1()->blockCount(), 2);
    // Had Enter pressed 筛选, a count would stand here.
    QCOMPARE(window.form.text2()->text(), QString());
}

void TestForm1::multiLineBoxesScrollVerticallyAndWrap() {
    Form1 form;
    for (const QPlainTextEdit *box : {form.text1(), form.text3()}) {
        // A bar that is always there keeps the wrapping width the same, however much text the box
        // holds.
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QVERIFY(!box->isReadOnly());
        // Tab has to leave the box instead of typing a tab character; tabFollowsTheTabOrder
        // depends on it.
        QVERIFY(box->tabChangesFocus());
    }
    // The count is disabled and read-only: assistive technology reads it so.
    QVERIFY(form.text2()->isReadOnly());
    // Otherwise QLabel guesses the format, and text that looks like markup would be rendered
    // instead of shown as it is.
    QCOMPARE(form.label1()->textFormat(), Qt::PlainText);
    QCOMPARE(form.label2()->textFormat(), Qt::PlainText);
}

void TestForm1::longLineWrapsWithoutSpaces() {
    // A code list pasted as one long run has no word boundary to break at.
    Form1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Even at one pixel a letter, 400 letters do not fit into a box 249 pixels wide.
    form.text1()->setPlainText(QString(400, u'a'));
    QCoreApplication::processEvents();
    const QTextLayout *layout = form.text1()->document()->firstBlock().layout();
    // The text is a single block; lineCount counts the lines that block was wrapped into.
    QVERIFY(layout->lineCount() > 1);
    // A maximum of 0 means that nothing lies beyond the right edge of the view.
    QCOMPARE(form.text1()->horizontalScrollBar()->maximum(), 0);
}

void TestForm1::textBoxesAloneHaveAccessibleNames() {
    Form1 form;
    const QString text1 = form.text1()->accessibleName();
    const QString text2 = form.text2()->accessibleName();
    const QString text3 = form.text3()->accessibleName();
    for (const QString &name : {text1, text2, text3}) {
        QVERIFY(!name.isEmpty());
        // The first character must be Chinese, which rules out an object name such as Text1.
        // front() needs a character, so the check for an empty name comes first.
        QVERIFY2(name.front().script() == QChar::Script_Han, qPrintable(name));
    }
    // All three pairs are compared, since two of them being different says nothing about the
    // third.
    QVERIFY(text1 != text2 && text2 != text3 && text1 != text3);
    // A label's own caption is what assistive technology should read.
    QCOMPARE(form.label1()->accessibleName(), QString());
    QCOMPARE(form.label2()->accessibleName(), QString());
}

void TestForm1::countBoxIsDrawnAboveItsLabel() {
    Form1 form;
    // The overlap covers x 280 to 288 and y 120 to 134, so its centre is (284, 127).
    const QRect overlap = form.text2()->geometry() & form.label1()->geometry();
    QVERIFY(!overlap.isEmpty());
    const QWidget *top = form.childAt(overlap.center());
    QVERIFY(top != nullptr);
    // childAt gives the innermost widget, which may be a part inside Text2 instead of Text2
    // itself.
    QVERIFY(top == form.text2() || form.text2()->isAncestorOf(top));
    // Left of Text2 the label's own caption shows.
    QCOMPARE(form.childAt(QPoint(form.label1()->x() + 2, overlap.center().y())), form.label1());
}

void TestForm1::focusStartsInTheInputBox() {
    Window window;
    // The application has a focus widget only while one of its windows is active, so the check has
    // to wait for that.
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    QCOMPARE(QApplication::focusWidget(), window.form.text1());
}

// The focus starts in Text1, so the round begins at Command1 and ends back in Text1. Text2 is
// disabled and therefore in neither list.
void TestForm1::tabFollowsTheTabOrder_data() {
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<QStringList>("order");

    QTest::newRow("Add disabled is skipped")
        << false << QStringList{u"Command1"_s, u"Text3"_s, u"Command3"_s, u"Text1"_s};
    QTest::newRow("Add enabled takes its turn")
        << true << QStringList{u"Command1"_s, u"Command2"_s, u"Text3"_s, u"Command3"_s, u"Text1"_s};
}

void TestForm1::tabFollowsTheTabOrder() {
    QFETCH(bool, addEnabled);
    QFETCH(QStringList, order);

    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    // Set directly, without running a Filter, so the order depends on the button's state alone.
    window.form.command2()->setEnabled(addEnabled);
    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        // Each key goes to the control that has the focus now, so one Tab is sent for every stop
        // expected.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, order);
    // Tab moved the focus and typed nothing.
    QCOMPARE(window.form.text1()->toPlainText(), QString());
    QCOMPARE(window.form.text3()->toPlainText(), QString());
}

// Paste turns 添加 off, and a Filter that finds a code turns it on; a Filter that finds nothing, a
// clear and typing leave it as it was. The count in Text2 changes with a Filter only, so it can
// outlast the text it was made from.
void TestForm1::addButtonFollowsItsStateTable_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<bool>("addEnabled");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");

    const QString code = u"分享 abcdefgh 。"_s;
    QTest::newRow("start-up") << code << QStringList{} << false << QString() << QString();
    QTest::newRow("paste") << code << QStringList{u"paste"_s} << false << code << QString();
    QTest::newRow("filter finding a code")
        << code << QStringList{u"paste"_s, u"filter"_s} << true << u"abcdefgh"_s << u"1"_s;
    QTest::newRow("filter finding nothing")
        << u"无码"_s << QStringList{u"paste"_s, u"filter"_s} << false << QString() << u"0"_s;
    // The clear leaves the second Filter an empty box: the count drops to 0, while 添加 stays
    // enabled from the first Filter.
    QTest::newRow("filter finding nothing after one that found")
        << code << QStringList{u"paste"_s, u"filter"_s, u"clear"_s, u"filter"_s} << true
        << QString() << u"0"_s;
    // The count still says 1 although the raw post is back; only 添加 follows the paste.
    QTest::newRow("paste after filter")
        << code << QStringList{u"paste"_s, u"filter"_s, u"paste"_s} << false << code << u"1"_s;
    QTest::newRow("clear after filter")
        << code << QStringList{u"paste"_s, u"filter"_s, u"clear"_s} << true << QString() << u"1"_s;
    QTest::newRow("typing after filter") << code << QStringList{u"paste"_s, u"filter"_s, u"type"_s}
                                         << true << u"abcdefgh"_s << u"1"_s;
    QTest::newRow("clear of an empty box")
        << code << QStringList{u"clear"_s} << false << QString() << QString();
}

void TestForm1::addButtonFollowsItsStateTable() {
    QFETCH(QString, clipboard);
    QFETCH(QStringList, actions);
    QFETCH(bool, addEnabled);
    QFETCH(QString, text1);
    QFETCH(QString, text2);

    Window window;
    // Has to come before the actions, which read the clipboard when they paste.
    QGuiApplication::clipboard()->setText(clipboard);
    for (const QString &action : actions)
        runAction(window, action);

    QCOMPARE(window.form.command2()->isEnabled(), addEnabled);
    QCOMPARE(window.form.text1()->toPlainText(), text1);
    QCOMPARE(window.form.text2()->text(), text2);
    QVERIFY(!window.form.text2()->isEnabled());
    QVERIFY(window.form.command1()->isEnabled());
    QVERIFY(window.form.command3()->isEnabled());
    QCOMPARE(window.form.label2()->text(), u"结果信息："_s);
    QCOMPARE(window.messages.shown, QStringList());
}

void TestForm1::pasteTakesTheClipboardTextUnchanged_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("shown");

    QTest::newRow("Chinese") << u"下载：链接 abcdefgh，谢谢"_s << u"下载：链接 abcdefgh，谢谢"_s;
    // These characters take two UTF-16 units each, and a pair must not be split or replaced.
    QTest::newRow("beyond the BMP")
        << u"\U00020BB7\U0001F600 t1234567ab"_s << u"\U00020BB7\U0001F600 t1234567ab"_s;
    // The box stores lines as blocks and joins them with a plain LF when read, so the CR is gone.
    QTest::newRow("CR LF lines") << u"a\r\nb\r\n"_s << u"a\nb\n"_s;
    QTest::newRow("LF lines") << u"a\nb"_s << u"a\nb"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestForm1::pasteTakesTheClipboardTextUnchanged() {
    QFETCH(QString, clipboard);
    QFETCH(QString, shown);

    Window window;
    // Old text in the box shows that a paste replaces and does not insert, and gives the row with
    // an empty clipboard something to remove.
    window.form.text1()->setPlainText(u"被替换的旧文本"_s);
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::mouseClick(window.form.command3(), Qt::LeftButton);
    QCOMPARE(window.form.text1()->toPlainText(), shown);
}

void TestForm1::pasteOfNoTextEmptiesTheInput_data() {
    QTest::addColumn<bool>("picture");
    QTest::addColumn<QList<QUrl>>("files");

    QTest::newRow("a picture") << true << QList<QUrl>{};
    // Not their addresses as text.
    QTest::newRow("files") << false
                           << QList<QUrl>{QUrl(u"file:///tmp/a.txt"_s), QUrl(u"file:///tmp/b"_s)};
    QTest::newRow("nothing") << false << QList<QUrl>{};
}

void TestForm1::pasteOfNoTextEmptiesTheInput() {
    QFETCH(bool, picture);
    QFETCH(QList<QUrl>, files);

    Window window;
    window.form.text1()->setPlainText(u"旧文本"_s);
    // Enabled beforehand, so the test can see that a paste turns it off even when it brings no
    // text.
    window.form.command2()->setEnabled(true);
    auto *content = new QMimeData;
    if (picture) {
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        content->setImageData(image);
    }
    // QMimeData offers addresses as text when no plain text was set, so a paste that merely asked
    // for text would fill the box with them. With neither a picture nor files the content stays
    // empty.
    if (!files.isEmpty())
        content->setUrls(files);
    // The clipboard takes ownership of the content, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(content);
    QTest::mouseClick(window.form.command3(), Qt::LeftButton);
    QCOMPARE(window.form.text1()->toPlainText(), QString());
    QVERIFY(!window.form.command2()->isEnabled());
}

void TestForm1::doubleClickClearsWithoutSelecting_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("where");

    // Positions are relative to the box's viewport: this one lies on the first word, while (100,
    // 90) in the next row is far below the only line.
    QTest::newRow("on a word") << u"abcdefgh abcdefgi"_s << QPoint(12, 8);
    QTest::newRow("below the last line") << u"abcdefgh"_s << QPoint(100, 90);
    QTest::newRow("on Chinese text") << u"分享码列表"_s << QPoint(10, 8);
    QTest::newRow("empty box") << QString() << QPoint(50, 50);
}

void TestForm1::doubleClickClearsWithoutSelecting() {
    QFETCH(QString, text);
    QFETCH(QPoint, where);

    Window window;
    // The double-click goes through the native window, which must be on screen to receive it.
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    QPlainTextEdit *box = window.form.text1();
    box->setPlainText(text);
    // This count, the text in Text3 and the enabled button are planted so that the end of the test
    // can show that a clear left them alone.
    window.form.text2()->setText(u"7"_s);
    window.form.text3()->setPlainText(u"失败"_s);
    window.form.command2()->setEnabled(true);

    doubleClick(box, where);

    QCOMPARE(box->toPlainText(), QString());
    // A double-click in a text box normally selects a word, and the clear must leave no trace of
    // that.
    QVERIFY(!box->textCursor().hasSelection());
    // Typing goes on from the empty box, with nothing selected to replace.
    box->setFocus();
    QTest::keyClicks(box, u"x"_s);
    QCOMPARE(box->toPlainText(), u"x"_s);
    // Clear touches Text1 only.
    QCOMPARE(window.form.text2()->text(), u"7"_s);
    QCOMPARE(window.form.text3()->toPlainText(), u"失败"_s);
    QVERIFY(window.form.command2()->isEnabled());
}

// A double-click begins with a plain click, so clearing on that would empty the box whenever the
// user merely places the cursor.
void TestForm1::singleClickKeepsTheText() {
    Window window;
    window.form.text1()->setPlainText(u"abcdefgh"_s);
    QTest::mouseClick(window.form.text1()->viewport(), Qt::LeftButton, {}, QPoint(10, 8));
    QCOMPARE(window.form.text1()->toPlainText(), u"abcdefgh"_s);
}

// Each row lists the actions, how many undos follow, and then two states of text, count and 添加:
// one after the undos and one after a single redo.
void TestForm1::undoTakesACommandBackWhole_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<int>("undos");
    QTest::addColumn<QString>("restored");
    QTest::addColumn<QString>("restoredCount");
    QTest::addColumn<bool>("restoredAdd");
    QTest::addColumn<QString>("redone");
    QTest::addColumn<QString>("redoneCount");
    QTest::addColumn<bool>("redoneAdd");

    // The user has typed `typed`, and the clipboard holds `pasted`.
    const QString typed = u"我的笔记：下载"_s;
    // Both strings have to match what undoTakesACommandBackWhole types and puts on the clipboard,
    // because the test does not read them from the table.
    const QString pasted = u"分享 abcdefgi 。\n第二行"_s;
    const QString code = u"abcdefgi"_s;
    for (const bool byMenu : {false, true}) {
        // Adds the way of undoing to the name, so the seven cases give fourteen distinct rows. It
        // returns a pointer because a deduced return type would drop the reference, and a
        // QTestData cannot be copied.
        const auto row = [&](const char *name) {
            return &QTest::newRow(
                qPrintable(QString::fromUtf8(name) + (byMenu ? u" (menu)"_s : u" (keys)"_s)));
        };
        *row("paste over typed text") << byMenu << QStringList{u"paste"_s} << 1 << typed
                                      << QString() << false << pasted << QString() << false;
        *row("Filter finding nothing") << byMenu << QStringList{u"filter"_s} << 1 << typed
                                       << QString() << false << QString() << u"0"_s << false;
        // 添加 never looks the lines of the raw post up as codes.
        *row("Filter") << byMenu << QStringList{u"paste"_s, u"filter"_s} << 1 << pasted << QString()
                       << false << code << u"1"_s << true;
        *row("double-click after a Filter")
            << byMenu << QStringList{u"paste"_s, u"filter"_s, u"clear"_s} << 1 << code << u"1"_s
            << true << QString() << u"1"_s << true;
        *row("paste after a Filter") << byMenu << QStringList{u"paste"_s, u"filter"_s, u"paste"_s}
                                     << 1 << code << u"1"_s << true << pasted << u"1"_s << false;
        *row("typing after a paste is taken back first")
            << byMenu << QStringList{u"paste"_s, u"append"_s} << 2 << typed << QString() << false
            << pasted << QString() << false;
        // The box keeps the text of one replacement, not every one of a session.
        *row("only the last replacement comes back")
            << byMenu << QStringList{u"paste"_s, u"filter"_s, u"clear"_s} << 3 << code << u"1"_s
            << true << QString() << u"1"_s << true;
    }
}

// Ctrl+Z and Ctrl+Shift+Z, or the box's menu: the same text, cursor, view,
// count and Add's state either way.
void TestForm1::undoTakesACommandBackWhole() {
    QFETCH(bool, byMenu);
    QFETCH(QStringList, actions);
    QFETCH(int, undos);
    QFETCH(QString, restored);
    QFETCH(QString, restoredCount);
    QFETCH(bool, restoredAdd);
    QFETCH(QString, redone);
    QFETCH(QString, redoneCount);
    QFETCH(bool, redoneAdd);

    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    QPlainTextEdit *box = window.form.text1();
    // Entered as a user would, not with setPlainText, so the box starts with an undo history for
    // the commands to deal with.
    typeChinese(box, u"我的笔记：下载"_s);
    QGuiApplication::clipboard()->setText(u"分享 abcdefgi 。\n第二行"_s);
    for (const QString &action : actions)
        runAction(window, action);

    box->setFocus();
    const auto step = [&](bool undo) {
        // 撤消 is greyed out when there is nothing more to take back.
        undoOrRedo(box, byMenu, undo);
        // Lets anything the step has queued run before the window is read.
        QCoreApplication::processEvents();
    };
    // Text, count and button are checked together because one step has to bring back all three:
    // the raw post beside an enabled 添加 would be a mixed state.
    const auto verifyShown = [&](const QString &text, const QString &count, bool add) {
        QCOMPARE(box->toPlainText(), text);
        QCOMPARE(window.form.text2()->text(), count);
        QCOMPARE(window.form.command2()->isEnabled(), add);
        // Shown from its start, as after a paste.
        QCOMPARE(box->textCursor().position(), 0);
        QCOMPARE(box->verticalScrollBar()->value(), 0);
    };
    // With text added after a paste, the first undo removes the addition and the second the paste.
    // After paste, Filter and clear, three undos are asked for, but the box stops at the code the
    // clear removed.
    for (int i = 0; i < undos; ++i)
        step(true);
    verifyShown(restored, restoredCount, restoredAdd);
    // One redo is enough in every row. Where text was added after the paste, it brings back the
    // paste alone.
    step(false);
    verifyShown(redone, redoneCount, redoneAdd);
    QCOMPARE(window.form.label2()->text(), u"结果信息："_s);
    QCOMPARE(window.messages.shown, QStringList());
}

void TestForm1::commandRightAfterAnUndoWorksOnTheUndoneText_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("shownCount");
    QTest::addColumn<bool>("shownAdd");

    // After paste and Filter the box shows the code, and the clipboard now
    // holds another text; the undo brings the pasted post back.
    QTest::newRow("Filter") << false << u"filter"_s << u"abcdefgi"_s << u"1"_s << true;
    QTest::newRow("Filter (menu)") << true << u"filter"_s << u"abcdefgi"_s << u"1"_s << true;
    // The undo also took back the count of 1, so the clear leaves Text2 empty and not at the
    // Filter's number.
    QTest::newRow("double-click") << false << u"clear"_s << QString() << QString() << false;
    // The new clipboard text is expected, since a paste reads the clipboard as it is now and not
    // the post pasted earlier.
    QTest::newRow("paste") << false << u"paste"_s << anotherClipboardText << QString() << false;
    // The undo took back the Filter that enabled Add: nothing is looked up.
    QTest::newRow("Add") << false << u"add"_s << pastedPost << QString() << false;
}

// Ctrl+Z (or 撤消) and a click in the same turn of the event loop: the click
// meets the text the undo brought back, and its own step stays.
void TestForm1::commandRightAfterAnUndoWorksOnTheUndoneText() {
    QFETCH(bool, byMenu);
    QFETCH(QString, command);
    QFETCH(QString, shown);
    QFETCH(QString, shownCount);
    QFETCH(bool, shownAdd);

    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    QPlainTextEdit *box = window.form.text1();
    QGuiApplication::clipboard()->setText(pastedPost);
    runAction(window, u"paste"_s);
    runAction(window, u"filter"_s);
    QGuiApplication::clipboard()->setText(anotherClipboardText);

    box->setFocus();
    // The event loop is not run between this and the command, so the command must find text, count
    // and button already restored, without waiting for anything queued.
    undoOrRedo(box, byMenu, true);
    // runAction has no word for 添加. The button should be disabled by now, so this click must do
    // nothing, which the request count below confirms.
    if (command == u"add")
        QTest::mouseClick(window.form.command2(), Qt::LeftButton);
    else
        runAction(window, command);
    QCoreApplication::processEvents();

    QCOMPARE(box->toPlainText(), shown);
    QCOMPARE(window.form.text2()->text(), shownCount);
    QCOMPARE(window.form.command2()->isEnabled(), shownAdd);
    QCOMPARE(window.network.requests.size(), 0);
    QCOMPARE(window.messages.shown, QStringList());
    QCOMPARE(window.form.label2()->text(), u"结果信息："_s);

    // The step before the command is the post the undo brought back.
    undoOrRedo(box, byMenu, true);
    QCoreApplication::processEvents();
    // In the row for 添加 the command changed nothing and no earlier step is kept, so this undo
    // leaves the same post and one expectation fits all rows.
    QCOMPARE(box->toPlainText(), pastedPost);
    // The second undo must not bring back the count or the enabled button of the Filter that was
    // already undone.
    QCOMPARE(window.form.text2()->text(), QString());
    QVERIFY(!window.form.command2()->isEnabled());
}

PINDREL_WINDOW_TEST_MAIN(TestForm1)
