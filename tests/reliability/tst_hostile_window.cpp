// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_hostile_window.h"

#include "download_agent_contract.h"
#include "hostile_servers.h"
#include "whole_flow/real_window.h"
#include "window_test_main.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fixtures::FixtureReply;
using testsupport::FakeAgentOptions;

// Drives the real window through its Add button, with a Rig that supplies the page server, the bus
// and, where wanted, a download agent. The tests break the pages, cancel a slow page, and break
// the agent or the bus. Each then compares what the user was told, the line in label2 and the
// lists the agent received, and ends with addRunsAgain to show that the window still takes
// commands. The optional agent options are declared a metatype so that a table column can hold
// them, empty meaning no agent.
Q_DECLARE_METATYPE(std::optional<FakeAgentOptions>)

namespace {

constexpr qint64 mebibyte = 1024 * 1024;

// Looks through the top-level widgets for a message box and returns null when none is up. The
// visibility check matters because a box that was closed can still exist as a widget.
QMessageBox *openBox() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(window); box != nullptr && box->isVisible())
            return box;
    }
    return nullptr;
}

/// Closes each real box as the user would, recording its text.
class BoxCloser {
public:
    // clickAdd does not return while a box is open, so the test cannot close it from the next
    // line. The timer goes on firing in the box's own event loop and does it from there.
    BoxCloser() {
        m_poll.setInterval(10ms);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] {
            if (QMessageBox *box = openBox()) {
                // The text is read before the click, since the click closes the box. Once hidden,
                // the box is no longer found by openBox, so the next tick does not record it
                // twice.
                texts.append(box->text());
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        m_poll.start();
    }
    QStringList texts;

private:
    QTimer m_poll;
};

// Returns a bool for the test to put in QVERIFY, and prints the rig's own error, which would
// otherwise be lost. The time-out is how long the window waits for the agent's answer.
bool startRig(Rig &rig, std::optional<FakeAgentOptions> agent,
              std::chrono::milliseconds agentTimeout = 20s) {
    QString error;
    if (!rig.start(std::move(agent), &error, agentTimeout)) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return true;
}

// Whether the window takes a new command: Add runs once more, to the end.
bool addRunsAgain(Rig &rig, const QString &code) {
    // The code has to be one the test has not used before, or the check of the last requested path
    // could be met by the earlier run.
    rig.server.serve("/file/" + code.toUtf8(), FixtureReply::page(pages::named(u"again"_s)));
    rig.window->setCodes({code});
    // Clearing the label keeps the line of the first run from passing for that of the second.
    rig.window->form.label2()->setText(QString());
    // The lines for added, not added and not confirmed share the ending checked below, so this
    // holds whether or not the agent works.
    rig.window->clickAdd();
    // Whatever the agent answers this time, the run ends with its line.
    return rig.window->form.label2()->text().endsWith(u"下载：1个  错误：0个"_s) &&
           rig.requestedPaths().constLast() == u"/file/"_s + code;
}

} // namespace

void TestHostileWindow::brokenPagesAreToldAndTheRunGoesOn() {
    Rig rig;
    QVERIFY(startRig(rig, FakeAgentOptions{}));
    // Six pages that fail with a box, one that fails without, and one good page at the end, which
    // is reached only if the run goes on past all the others. The variable does not hide
    // pages::named, because a name before "::" is never looked up as a variable.
    const QList<std::pair<QString, FixtureReply>> pages = {
        {u"aaaaaaa1"_s, FixtureReply::reset(pages::named(u"x"_s), 10)},
        {u"aaaaaaa2"_s, FixtureReply::truncated(pages::named(u"x"_s), 12)},
        {u"aaaaaaa3"_s, FixtureReply::endless(80 * mebibyte)},
        {u"aaaaaaa4"_s, FixtureReply::gzipBomb(1024 * mebibyte)},
        {u"aaaaaaa5"_s, FixtureReply::status(404, pages::named(u"不该读"_s))},
        {u"aaaaaaa6"_s, FixtureReply::redirect("/file/aaaaaaa6")},
        {u"aaaaaaa7"_s, FixtureReply::page(pages::banned())},
        {u"aaaaaaa8"_s, FixtureReply::page(pages::named(u"八.txt"_s))},
    };
    QStringList codes;
    for (const auto &[code, reply] : pages) {
        codes.append(code);
        rig.server.serve("/file/" + code.toUtf8(), reply);
    }
    RealWindow &window = *rig.window;
    // Real modal boxes are wanted here, so a BoxCloser must exist before clickAdd; without one the
    // first box would hold the run for good.
    window.messages.showBoxes = true;
    window.setCodes(codes);

    {
        BoxCloser closer;
        window.clickAdd();
        QCOMPARE(closer.texts.size(), 6);
        // The expected length comes from the page itself, so a change to the template does not
        // break the two texts below.
        const qsizetype pageSize = pages::named(u"x"_s).size();
        // A reset reads as the end of the connection, after the bytes before it.
        QCOMPARE(closer.texts.at(0), u"错误原因:页面没传完，连接就被关闭或重置了（应有 "_s +
                                         QString::number(pageSize) + u" 字节，只收到 10 字节）"_s);
        QCOMPARE(closer.texts.at(1), u"错误原因:页面没传完，连接就被关闭或重置了（应有 "_s +
                                         QString::number(pageSize) + u" 字节，只收到 12 字节）"_s);
        QCOMPARE(closer.texts.at(2), u"错误原因:页面超过 64 MiB，已放弃读取"_s);
        // The bomb also unpacks to far more than 64 MiB, but it is the ratio of 40 that is
        // reported.
        QCOMPARE(closer.texts.at(3),
                 u"错误原因:压缩的页面解压后超过原来的 40 倍，疑为压缩炸弹，已放弃读取"_s);
        QCOMPARE(closer.texts.at(4), u"Http错误代码:404"_s);
        // The page redirects to itself, so only the limit on redirects ends the fetch.
        QCOMPARE(closer.texts.at(5), u"错误原因:重定向超过 10 次，已放弃"_s);
    }

    QCOMPARE(window.messages.shown.size(), 6);
    // Each broken page is a failure line with its box's text, in order.
    QString failures;
    // The recorded messages begin with "提示|", three characters that the failure lines do not have.
    for (qsizetype i = 0; i < 6; ++i)
        failures += window.messages.shown.at(i).sliced(3) + u"："_s + rig.server.root() +
                    u"/file/"_s + codes.at(i) + u"\r\n"_s;
    // The seventh page came whole but holds the banned text, so its line has a reason although no
    // box was shown.
    failures += u"资源已被封禁："_s + rig.server.root() + u"/file/aaaaaaa7\r\n"_s;
    QCOMPARE(window.wiring.view().failureText(), failures);
    QCOMPARE(window.form.label2()->text(), u"成功添加下载：1个  错误：7个"_s);
    QCOMPARE(rig.receivedLists(), QStringList{folderOf(rig.server.root()) + u'|' +
                                              linkOf(u"aaaaaaa8"_s) + u";八.txt"_s});
    // Neither the progress dialog nor a modal box may be left over, since either could keep the
    // user from the window.
    QVERIFY(!window.dialog().isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(addRunsAgain(rig, u"bbbbbbb1"_s));
}

void TestHostileWindow::cancelEndsATrickledPageAtOnce() {
    Rig rig;
    QVERIFY(startRig(rig, FakeAgentOptions{}));
    // A byte every 20 ms: the inactivity time-out never fires, and the whole
    // page would take 8 s.
    rig.server.serve("/file/aaaaaaa1",
                     FixtureReply::trickled(pages::named(u"慢"_s) + QByteArray(300, ' '), 20));
    rig.server.serve("/file/aaaaaaa2", FixtureReply::page(pages::named(u"二"_s)));
    RealWindow &window = *rig.window;
    window.setCodes({u"aaaaaaa1"_s, u"aaaaaaa2"_s});

    // Set up before clickAdd, which returns only when the run is over. The click waits until the
    // progress is really up, so it hits a button the user could see.
    WhenReady whenUp([&] { return progressIsUp(window); },
                     [&] { QTest::mouseClick(window.dialog().cancelButton(), Qt::LeftButton); });
    window.clickAdd();

    // Without this check, a run that ended by itself before the click could be taken for a
    // cancelled one.
    QVERIFY(whenUp.done());
    // The page being fetched does not count as looked up, so the line says 0 of 2, and the second
    // page is never requested.
    QCOMPARE(window.form.label2()->text(), u"已取消：已查询0个，共2个"_s);
    QCOMPARE(rig.requestedPaths(), QStringList{u"/file/aaaaaaa1"_s});
    QCOMPARE(window.messages.shown, QStringList());
    QCOMPARE(rig.receivedLists(), QStringList());
    QVERIFY(!window.dialog().isVisible());
    QVERIFY(addRunsAgain(rig, u"bbbbbbb1"_s));
}

void TestHostileWindow::brokenAgentIsToldAndNothingGoesTwice_data() {
    QTest::addColumn<std::optional<FakeAgentOptions>>("agent");
    // How the bus, or the window's way to it, is broken: "" (it is not),
    // "no service" (the agent's .service file names no program), "denied"
    // (the bus lets no one call the agent), "vanishing" (the bus stops during
    // the call), "no bus" (nothing listens where the window looks), "small"
    // (messages of at most 1 KiB).
    QTest::addColumn<QString>("bus");
    QTest::addColumn<int>("timeoutMs");
    // The box after "下载代理调用失败:", a "*" at its end standing for any more.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("label2");
    // The lists the agent got after the first run, and after a second one.
    QTest::addColumn<int>("received");
    QTest::addColumn<int>("receivedAfterTwo");

    FakeAgentOptions exits;
    exits.mode = FakeAgentOptions::Mode::Exit;
    FakeAgentOptions silent;
    silent.mode = FakeAgentOptions::Mode::Silent;
    FakeAgentOptions failing;
    failing.mode = FakeAgentOptions::Mode::Error;
    failing.errorMessage = u"磁盘空间不足"_s;
    const std::optional<FakeAgentOptions> none;
    const std::optional<FakeAgentOptions> answering = FakeAgentOptions{};

    // Used where it is certain that the agent did not take the list: the call never reached it, or
    // it answered with an error.
    const QString notAdded = u"未能添加下载：1个  错误：0个"_s;
    // Used where the list may have arrived but no answer came back. In both lines the error count
    // stays 0, because it counts failed pages and the page here was found.
    const QString unconfirmed = u"未能确认添加下载：1个  错误：0个"_s;
    QTest::newRow("not on the bus")
        << none << QString() << 20000 << u"下载代理没有运行，也无法自动启动（可能没有安装）"_s
        << notAdded << 0 << 0;
    QTest::newRow("cannot be started")
        << none << u"no service"_s << 20000
        << u"系统无法启动下载代理（org.freedesktop.DBus.Error.Spawn.*"_s << notAdded << 0 << 0;
    QTest::newRow("calls denied by the bus")
        << answering << u"denied"_s << 20000 << u"会话总线不允许本程序调用下载代理"_s << notAdded
        << 0 << 0;
    // The agent got the list and refused it, so it has 1 after the first run; it is still there
    // for the second, which makes 2.
    QTest::newRow("replies with an error")
        << std::optional(failing) << QString() << 20000
        << u"下载代理报告了错误（org.example.Agent.Failed：磁盘空间不足）"_s << notAdded << 1 << 2;
    // The wait is cut to 500 ms, as this row has to sit through it in both runs.
    QTest::newRow("never replies")
        << std::optional(silent) << QString() << 500
        << u"下载代理 500 毫秒内没有回答，已不再等待；链接列表可能已经交给了它"_s << unconfirmed
        << 1 << 2;
    // Gone after the first call, so the second finds no agent.
    QTest::newRow("exits in the middle of the call")
        << std::optional(exits) << QString() << 20000
        << u"下载代理没有回答就退出了；链接列表可能已经交给了它"_s << unconfirmed << 1 << 1;
    // A silent agent keeps the call open, so the bus is sure to stop while the answer is still
    // awaited.
    QTest::newRow("the bus goes away in the middle of the call")
        << std::optional(silent) << u"vanishing"_s << 20000
        << u"调用中与会话总线的连接断开了；链接列表可能已经交给了下载代理"_s << unconfirmed << 1
        << 1;
    QTest::newRow("no session bus")
        << answering << u"no bus"_s << 20000 << u"找不到会话总线，无法联系下载代理（unix:path=*"_s
        << notAdded << 0 << 0;
    QTest::newRow("list too large for a message")
        << answering << u"small"_s << 20000 << u"链接列表过大（*"_s << notAdded << 0 << 0;
}

void TestHostileWindow::brokenAgentIsToldAndNothingGoesTwice() {
    QFETCH(std::optional<FakeAgentOptions>, agent);
    QFETCH(QString, bus);
    QFETCH(int, timeoutMs);
    QFETCH(QString, reason);
    QFETCH(int, received);
    QFETCH(int, receivedAfterTwo);
    Rig rig;
    // The bus is broken before the rig starts, so the window finds it that way from the outset.
    // Only "vanishing" needs a later moment and is dealt with below.
    if (bus == u"no service")
        rig.bus.offerService(download_agent_contract::service.toString(),
                             rig.bus.filePath(u"no-such-agent"_s), {});
    else if (bus == u"denied")
        rig.bus.denyCallsTo(download_agent_contract::service.toString());
    else if (bus == u"no bus")
        rig.windowBusAddress = u"unix:path="_s + rig.bus.filePath(u"no-such-socket"_s);
    else if (bus == u"small")
        rig.maxMessageSize = 1024;
    QVERIFY(startRig(rig, agent, std::chrono::milliseconds(timeoutMs)));
    rig.server.serve("/file/aaaaaaa1", FixtureReply::page(pages::named(u"一"_s)));
    RealWindow &window = *rig.window;
    window.setCodes({u"aaaaaaa1"_s});
    // The bus stops only once the agent holds the list, which makes this the uncertain case and
    // not one where nothing was sent. In the other rows the condition stays false.
    WhenReady whenHandedOver([&] { return bus == u"vanishing" && !rig.receivedLists().isEmpty(); },
                             [&] { rig.bus.stop(); });

    window.clickAdd();

    QCOMPARE(window.messages.shown.size(), 1);
    const QString shown = window.messages.shown.first();
    QVERIFY2(hostile::matches(shown, u"提示|下载代理调用失败:"_s + reason), qPrintable(shown));
    // The table cannot hold the full text, because the size in it depends on the server's root. It
    // is counted in UTF-8 bytes, so the name "一" adds 3 and not 1.
    if (bus == u"small") {
        const QString list = folderOf(rig.server.root()) + u'|' + linkOf(u"aaaaaaa1"_s) + u";一"_s;
        QCOMPARE(shown, u"提示|下载代理调用失败:链接列表过大（"_s +
                            QString::number(list.toUtf8().size()) +
                            u" 字节），超过一条 D-Bus 消息的上限（1 KiB），没有发送"_s);
    }
    // QTEST reads the expected value from the row's label2 column itself, so that column needs no
    // QFETCH.
    QTEST(window.form.label2()->text(), "label2");
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!window.wiring.isBusy());

    // A late answer, or none, sends nothing again; the next run sends once.
    QTest::qWait(300);
    QCOMPARE(rig.receivedLists().size(), received);
    QVERIFY(addRunsAgain(rig, u"bbbbbbb1"_s));
    // One more message for the second run: the fault is still there, and it is again told exactly
    // once.
    QCOMPARE(window.messages.shown.size(), 2);
    // The difference from the first count is what the second run delivered: 1 where the agent is
    // still there to receive, 0 where the call cannot reach it.
    QCOMPARE(rig.receivedLists().size(), receivedAfterTwo);
}

PINDREL_WINDOW_TEST_MAIN(TestHostileWindow)
