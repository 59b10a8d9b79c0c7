// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_whole_flow.h"

#include "real_window.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fixtures::FixtureReply;
using testsupport::FakeAgentOptions;

// Drives the real window from pasted text to the list an agent receives, and checks both ends:
// what the page server was asked for and what the agent got, against the labels, failure text and
// boxes on screen. Each test starts a Rig, registers its page replies before the click on Add, and
// compares results after clickAdd returns, so the checks rely on the run being over by then. The
// last test takes its agents and expected texts from a data table. This declaration lets an
// optional agent be a column there, the empty optional meaning no agent on the bus.
Q_DECLARE_METATYPE(std::optional<FakeAgentOptions>)

namespace {

// Five codes, four of them distinct: abc1234 comes twice, and t1abcdef01 stands second here but
// last after Filter.
const QString pasted =
    u"楼主分享 abc1234 和 t1abcdef01，又见 abc1234；bcd5678 已封，cde9012 没了"_s;

// Goes through the system clipboard, so whatever it held before is replaced.
void paste(RealWindow &window, const QString &text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(window.form.command3(), Qt::LeftButton);
}

// Works on the text already in the window, so call it after paste.
void filter(RealWindow &window) {
    QTest::mouseClick(window.form.command1(), Qt::LeftButton);
}

} // namespace

void TestWholeFlow::pasteFilterAddHandsTheListToTheAgent() {
    Rig rig;
    QString error;
    QVERIFY2(rig.start(FakeAgentOptions{}, &error), qPrintable(error));
    // Replies are keyed by path, "/file/" plus the code, and must be in place before Add, which
    // fetches the pages.
    rig.server.serve("/file/abc1234", fixtures::FixtureReply::page(pages::named(u"第1集.mkv"_s)));
    rig.server.serve("/file/bcd5678", fixtures::FixtureReply::page(pages::banned()));
    // No page for cde9012: the server answers 404.
    rig.server.serve("/file/t1abcdef01",
                     fixtures::FixtureReply::page(pages::named(u"a|b;c.txt"_s)));
    RealWindow &window = *rig.window;

    paste(window, pasted);
    QCOMPARE(window.form.text1()->toPlainText(), pasted);
    filter(window);
    // The second abc1234 is gone and t1abcdef01 has moved to the end. Codes are parted by CRLF,
    // with none after the last one.
    QCOMPARE(window.wiring.view().inputText(), u"abc1234\r\nbcd5678\r\ncde9012\r\nt1abcdef01"_s);
    QCOMPARE(window.form.text2()->text(), u"4"_s);
    QVERIFY(window.form.command2()->isEnabled());

    window.clickAdd();

    const QString root = rig.server.root();
    // One request per code, in the filtered order; a duplicate that slipped through would show
    // here as a fifth path.
    QCOMPARE(rig.requestedPaths(), QStringList({u"/file/abc1234"_s, u"/file/bcd5678"_s,
                                                u"/file/cde9012"_s, u"/file/t1abcdef01"_s}));
    // The page that failed to load is a failure, with its box's text.
    const QString list = folderOf(root) + u'|' + linkOf(u"abc1234"_s) + u";第1集.mkv|"_s +
                         linkOf(u"t1abcdef01"_s) + u";ab;c.txt"_s;
    // One string means the agent was called once. The folder and the entries are joined by "|", so
    // that character is dropped from a name while ";" stays: "a|b;c.txt" arrives as "ab;c.txt".
    QCOMPARE(rig.receivedLists(), QStringList{list});
    // Both failures get a line of reason and address, but only the 404 also raises a box; the
    // banned page is reported here alone.
    QCOMPARE(window.wiring.view().failureText(), u"资源已被封禁："_s + root +
                                                     u"/file/bcd5678\r\nHttp错误代码:404："_s +
                                                     root + u"/file/cde9012\r\n"_s);
    QCOMPARE(window.form.label2()->text(), u"成功添加下载：2个  错误：2个"_s);
    QCOMPARE(window.messages.shown, QStringList{u"提示|Http错误代码:404"_s});
    // Add leaves the enabled states, the input and the count as they were.
    QVERIFY(window.form.command2()->isEnabled());
    QCOMPARE(window.form.text2()->text(), u"4"_s);
    QCOMPARE(window.wiring.view().inputText(), u"abc1234\r\nbcd5678\r\ncde9012\r\nt1abcdef01"_s);
    QVERIFY(!window.dialog().isVisible());
}

// Fine, failed, broken and mislabelled pages and a name holding a NUL, in one
// batch: each failure is a line with its reason, and the agent gets exactly
// the entries of the pages that named a file, whole.
void TestWholeFlow::mixedBatchReachesTheAgentWhole() {
    Rig rig;
    QString error;
    QVERIFY2(rig.start(FakeAgentOptions{}, &error), qPrintable(error));
    QStringEncoder gb18030("GB18030");
    // The byte 0xFF never occurs in valid UTF-8. Placed before the expiry notice of aaaaaaa6, it
    // checks that one bad byte doesn't hide the text after it.
    const QByteArray strayByte = "\xff";
    // Kept as a list because its order is also the order of the expected entries and failure
    // lines. aaaaaaa2 names a file under a 404, and that name must not reach the agent. aaaaaaa5
    // holds GB18030 bytes under a utf-8 label. The literal of aaaaaaa7 keeps its NUL, since the _s
    // suffix takes the length from the literal and doesn't stop at the NUL.
    const QList<std::pair<QString, FixtureReply>> pages = {
        {u"aaaaaaa1"_s, FixtureReply::page(pages::named(u"第一集.mkv"_s))},
        {u"aaaaaaa2"_s, FixtureReply::status(404, pages::named(u"不该读"_s))},
        {u"aaaaaaa3"_s, FixtureReply::invalidChunkSize()},
        {u"aaaaaaa4"_s,
         FixtureReply::page(pages::named(u"中文名字.zip"_s), "text/html; charset=gbk")},
        {u"aaaaaaa5"_s,
         FixtureReply::page(gb18030.encode(u"<span class=\"file-name\">资料.rar</span>"_s),
                            "text/html; charset=utf-8")},
        {u"aaaaaaa6"_s,
         FixtureReply::page(u"<p>分享"_s.toUtf8() + strayByte + u"。分享已到期</p>"_s.toUtf8())},
        {u"aaaaaaa7"_s, FixtureReply::page(pages::named(u"a\0b.txt"_s))},
        {u"aaaaaaa8"_s, FixtureReply::truncatedGzip(pages::named(u"截断.txt"_s))},
        {u"aaaaaaa9"_s, FixtureReply::page({})},
        {u"bbbbbbb1"_s, FixtureReply::page("<html><body>nothing here</body></html>")},
    };
    QStringList codes;
    for (const auto &[code, reply] : pages) {
        codes.append(code);
        rig.server.serve("/file/" + code.toUtf8(), reply);
    }
    RealWindow &window = *rig.window;
    window.setCodes(codes);

    window.clickAdd();

    const QString root = rig.server.root();
    // Five entries from ten pages. The NUL is dropped from "ab.txt", and bbbbbbb1, a page that
    // loads but names no file, still counts as added, with nothing after its ";".
    QCOMPARE(rig.receivedLists(),
             QStringList{folderOf(root) + u'|' + linkOf(u"aaaaaaa1"_s) + u";第一集.mkv|"_s +
                         linkOf(u"aaaaaaa4"_s) + u";中文名字.zip|"_s + linkOf(u"aaaaaaa5"_s) +
                         u";资料.rar|"_s + linkOf(u"aaaaaaa7"_s) + u";ab.txt|"_s +
                         linkOf(u"bbbbbbb1"_s) + u';'});
    const QString cutShort = u"错误原因:压缩的页面不完整：数据在压缩流结束之前就断了"_s;
    // The part in brackets is curl's own wording, so this comparison depends on it.
    const QString brokenChunks =
        u"错误原因:分块传输的数据格式有误"
        u"（curl：Illegal or missing hexadecimal sequence in chunked-encoding）"_s;
    // Three boxes for five failures: the expired page and the empty one loaded, so they only get a
    // line in the failure text.
    QCOMPARE(window.messages.shown,
             QStringList(
                 {u"提示|Http错误代码:404"_s, u"提示|"_s + brokenChunks, u"提示|"_s + cutShort}));
    // Builds one expected failure line: for aaaaaaa9 it gives "页面为空：", the server root,
    // "/file/aaaaaaa9" and CRLF.
    const auto line = [&](const QString &reason, const QString &code) -> QString {
        return reason + u"："_s + root + u"/file/"_s + code + u"\r\n"_s;
    };
    QCOMPARE(window.wiring.view().failureText(),
             line(u"Http错误代码:404"_s, u"aaaaaaa2"_s) + line(brokenChunks, u"aaaaaaa3"_s) +
                 line(u"分享已到期"_s, u"aaaaaaa6"_s) + line(cutShort, u"aaaaaaa8"_s) +
                 line(u"页面为空"_s, u"aaaaaaa9"_s));
    QCOMPARE(window.form.label2()->text(), u"成功添加下载：5个  错误：5个"_s);
}

// Each row must stream its values in the order and with the exact types of the columns declared
// here.
void TestWholeFlow::agentOutcomeIsToldAndTheWindowWorksAgain_data() {
    QTest::addColumn<std::optional<FakeAgentOptions>>("agent");
    QTest::addColumn<int>("timeoutMs");
    // The file's name on its page; a bus with dbus-daemon's own message
    // limit takes no list of over 32 MiB.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("label2");
    // The box, a "*" at its end standing for any more; none when empty.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("received");

    FakeAgentOptions failing;
    failing.mode = FakeAgentOptions::Mode::Error;
    // The box expected for this message quotes its first three lines and then an ellipsis.
    for (int line = 1; line <= 200; ++line)
        failing.errorMessage += u"第"_s + QString::number(line) + u"行\n"_s;
    FakeAgentOptions otherVersion;
    otherVersion.mode = FakeAgentOptions::Mode::OtherSignature;
    FakeAgentOptions silent;
    silent.mode = FakeAgentOptions::Mode::Silent;
    FakeAgentOptions exits;
    exits.mode = FakeAgentOptions::Mode::Exit;
    // Typed as an optional so that it matches the column; a plain FakeAgentOptions would be a
    // different type to QTest.
    const std::optional<FakeAgentOptions> answering = FakeAgentOptions{};
    const QString name = u"a.txt"_s;
    const QString added = u"成功添加下载：1个  错误：0个"_s;
    const QString notAdded = u"未能添加下载：1个  错误：0个"_s;
    // Used when the list may have arrived but no answer came. An agent that answers with an error
    // counts as not added, even though it received the list.
    const QString unconfirmed = u"未能确认添加下载：1个  错误：0个"_s;
    const QString failed = u"提示|下载代理调用失败:"_s;

    QTest::newRow("confirmed") << answering << 20000 << name << false << added << QString() << 1;
    QTest::newRow("no agent on the bus")
        << std::optional<FakeAgentOptions>() << 20000 << name << false << notAdded
        << failed + u"下载代理没有运行，也无法自动启动（可能没有安装）"_s << 0;
    QTest::newRow("an error of 200 lines")
        << std::optional(failing) << 20000 << name << false << notAdded
        << failed + u"下载代理报告了错误（org.example.Agent.Failed：第1行\n第2行\n第3行…）"_s << 1;
    QTest::newRow("an agent whose method takes other arguments")
        << std::optional(otherVersion) << 20000 << name << false << notAdded
        << failed + u"下载代理的接口与本程序的不符，不接受这个调用：可能是版本不符"
                    u"（org.freedesktop.DBus.Error.UnknownMethod）"_s
        << 0;
    // The 1000 ms timeout appears in the expected text as 1 秒, so the two must change together.
    QTest::newRow("never answers")
        << std::optional(silent) << 1000 << name << false << unconfirmed
        << failed + u"下载代理 1 秒内没有回答，已不再等待；链接列表可能已经交给了它"_s << 1;
    // The 3000 ms timeout leaves time for the click on 取消; the box text tells a cancelled wait
    // from one that ran out.
    QTest::newRow("取消 during the wait")
        << std::optional(silent) << 3000 << name << true << unconfirmed
        << u"提示|已停止等待下载代理的回答。链接列表可能已经交给了下载代理："
           u"请先在下载代理中查看，再决定是否重新添加。"_s
        << 1;
    QTest::newRow("dies during the call")
        << std::optional(exits) << 20000 << name << false << unconfirmed
        << failed + u"下载代理没有回答就退出了；链接列表可能已经交给了它"_s << 1;
    // 34,000,000 letters take one byte each in UTF-8, which is more than 32 MiB (33,554,432
    // bytes), so the list exceeds the limit by its name alone.
    QTest::newRow("a list too large for the bus")
        << answering << 20000 << QString(34'000'000, u'x') << false << notAdded
        << failed + u"会话总线在接收链接列表（*"_s << 0;
}

// The result line says what became of the list: confirmed, surely not with
// the agent, or perhaps with it; the box says why, in Chinese, bounded.
void TestWholeFlow::agentOutcomeIsToldAndTheWindowWorksAgain() {
    QFETCH(std::optional<FakeAgentOptions>, agent);
    QFETCH(int, timeoutMs);
    QFETCH(QString, name);
    QFETCH(bool, cancel);
    QFETCH(QString, box);
    QFETCH(int, received);

    Rig rig;
    // The row with the oversized list depends on this limit, which is chosen before the rig
    // starts.
    rig.bus.keepTheDefaultMessageLimit();
    QString error;
    QVERIFY2(rig.start(agent, &error, std::chrono::milliseconds(timeoutMs)), qPrintable(error));
    rig.server.serve("/file/abc1234", fixtures::FixtureReply::page(pages::named(name)));
    RealWindow &window = *rig.window;
    window.messages.showBoxes = true;
    paste(window, u" abc1234 "_s);
    filter(window);
    QSize boxSize;
    QRect screen;
    // Boxes open while clickAdd is still running, so no later statement could close them. This
    // timer looks for one every 10 ms and presses its OK button.
    QTimer boxes;
    boxes.setInterval(10);
    QObject::connect(&boxes, &QTimer::timeout, &boxes, [&] {
        for (QWidget *shown : QApplication::topLevelWidgets()) {
            if (auto *messageBox = qobject_cast<QMessageBox *>(shown);
                messageBox != nullptr && messageBox->isVisible()) {
                // Measured before the click, because the click closes the box.
                boxSize = messageBox->frameGeometry().size();
                screen = messageBox->screen()->availableGeometry();
                QTest::mouseClick(messageBox->button(QMessageBox::Ok), Qt::LeftButton);
            }
        }
    });
    boxes.start();
    // Waits until the agent holds the list, so that 取消 lands in the wait for the answer and not in
    // the page lookup. In rows without cancel the condition stays false.
    WhenReady whenWaiting(
        [&] { return cancel && progressIsUp(window) && !rig.receivedLists().isEmpty(); },
        [&] { QTest::mouseClick(window.dialog().cancelButton(), Qt::LeftButton); });

    window.clickAdd();

    QTEST(window.form.label2()->text(), "label2");
    // An empty column means no box at all, so an unexpected one fails the size check below.
    const QStringList expectedBoxes = box.isEmpty() ? QStringList() : QStringList{box};
    QCOMPARE(window.messages.shown.size(), expectedBoxes.size());
    if (!box.isEmpty()) {
        QString shown = window.messages.shown.constFirst();
        // A long run of the agent's words may break anywhere.
        shown.remove(QChar(0x200B));
        // With a "*" only the text before it is compared, as a prefix; otherwise the whole text
        // must match.
        if (box.endsWith(u'*'))
            QVERIFY2(shown.startsWith(box.chopped(1)), qPrintable(shown));
        else
            QCOMPARE(shown, box);
        // The box fits on the screen, its button too.
        QVERIFY2(boxSize.width() <= screen.width() && boxSize.height() <= screen.height(),
                 qPrintable(u"%1x%2"_s.arg(boxSize.width()).arg(boxSize.height())));
    }
    const QString list = folderOf(rig.server.root()) + u'|' + linkOf(u"abc1234"_s) + u';' + name;
    // Builds a list of received copies, none for 0 and one for 1, so a second delivery would fail
    // too.
    QCOMPARE(rig.receivedLists(), QStringList(received, list));
    QVERIFY(!window.wiring.isBusy());

    // The window works again: Paste, Filter and Add all run.
    paste(window, u" bcd5678 "_s);
    QCOMPARE(window.form.text1()->toPlainText(), u" bcd5678 "_s);
    // Pasting new text turns Add off until Filter has run again.
    QVERIFY(!window.form.command2()->isEnabled());
    filter(window);
    QCOMPARE(window.form.text1()->toPlainText(), u"bcd5678"_s);
    window.clickAdd();
    // No page is served for bcd5678, so this second run ends in a 404: nothing added, one error.
    QCOMPARE(rig.requestedPaths().constLast(), u"/file/bcd5678"_s);
    QVERIFY2(window.form.label2()->text().endsWith(u"：0个  错误：1个"_s),
             qPrintable(window.form.label2()->text()));
    // The index skips the box of the first run, if there was one, and so reads the first box of
    // the second.
    QCOMPARE(window.messages.shown.at(expectedBoxes.size()), u"提示|Http错误代码:404"_s);
}

PINDREL_PROGRAM_TEST_MAIN(TestWholeFlow)
