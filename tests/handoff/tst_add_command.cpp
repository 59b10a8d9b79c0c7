// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_add_command.h"

#include "fakes/fake_agents.h"
#include "fakes/fake_lookup.h"
#include "fakes/fake_main_view.h"
#include "fakes/fake_progress.h"
#include "fakes/recording_messages.h"
#include "handoff/add_command.h"
#include "handoff/downlinks.h"

#include <QTest>

using namespace Qt::StringLiterals;
using lookup::LookupResult;
using platform::AgentFailure;
using platform::AgentFailureKind;

// QTest keeps column values by their meta-type. LookupResult gets there as the value type of the
// Answers column, AgentOutcome as a column of its own.
Q_DECLARE_METATYPE(LookupResult)
Q_DECLARE_METATYPE(platform::AgentOutcome)

namespace {

// The page root and the link root differ on purpose of the checks: an address built from the wrong
// one fails the comparison.
const lookup::ServiceSettings settings{.pageRoot = u"http://pages.test"_s,
                                       .linkRoot = u"http://links.test"_s,
                                       .folderCode = u"f0123456789"_s};
// A list handed to the agent starts with this address, even when no link follows it.
const QString folder = u"http://pages.test/folder/f0123456789"_s;

// The leading bar parts an entry from whatever comes before it, so entries can simply be appended
// to the folder. The semicolon parts address from name. The code is put in as given, so a test
// with special characters has to pass it already encoded.
QString link(const QString &code, const QString &name) {
    return u"|http://links.test/file/"_s + code + u';' + name;
}

// The CR LF ends each failure line, the last one too, so the expected text for several failures is
// plain concatenation.
QString failure(const QString &reason, const QString &code) {
    return reason + u"：http://pages.test/file/"_s + code + u"\r\n"_s;
}

using Answers = QHash<QString, LookupResult>;

/// One Add over fakes, with the window's texts preset.
struct AddRun {
    FakeMainView view;
    FakeLookUp lookUp;
    FakeProgress progress;
    FakeAgents agents;
    RecordingMessages messages;

    // The failure text and the result line start with leftovers. A run that forgot to clear or
    // replace them would show the old text and fail the comparison.
    AddRun(const QString &text1, const QString &text2, const Answers &answers = {}) {
        view.setText1(text1);
        view.setText2(text2);
        view.setText3(u"old failures\r\n"_s);
        view.setLabel2(u"结果信息："_s);
        lookUp.answers = answers;
    }

    // std::ref keeps the recorded codes in this object: a function wrapper would otherwise hold a
    // copy, and asked would stay empty here. Calling run again goes on with the same fakes, so
    // their records add up.
    void run() { handoff::add({view, std::ref(lookUp), progress, agents, messages}, settings); }
};

} // namespace

// text1 is the list and text2 the count as text. The count, not the number of lines, decides how
// many indexes are gone through, and several rows make the two disagree. In each row the successes
// and errors of label2 add up to the count that was read.
void TestAddCommand::batch_data() {
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QString>("text2");
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("text3");
    QTest::addColumn<QString>("label2");

    const auto name = LookupResult::name;
    const auto failed = LookupResult::failure;

    // Answers is a hash without an order of its own, so the order of the links can only come from
    // text1.
    QTest::newRow("every code resolves, in list order")
        << u"aaaaaaa1\r\nt123456789\r\nbbbbbbb"_s << u"3"_s
        << Answers{{u"aaaaaaa1"_s, name(u"甲.rar"_s)},
                   {u"t123456789"_s, name(u"B.zip"_s)},
                   {u"bbbbbbb"_s, name(u"丙 丁.7z"_s)}}
        << QStringList{u"aaaaaaa1"_s, u"t123456789"_s, u"bbbbbbb"_s}
        << folder + link(u"aaaaaaa1"_s, u"甲.rar"_s) + link(u"t123456789"_s, u"B.zip"_s) +
               link(u"bbbbbbb"_s, u"丙 丁.7z"_s)
        << QString() << u"成功添加下载：3个  错误：0个"_s;

    // With no name found the folder address still goes to the agent by itself, and the failures
    // are listed in the order of the codes.
    QTest::newRow("every code fails")
        << u"aaaaaaa1\r\nbbbbbbb2\r\ncccccc3"_s << u"3"_s
        << Answers{{u"aaaaaaa1"_s, failed(u"资源已被封禁"_s)},
                   {u"bbbbbbb2"_s, failed(u"分享已到期"_s)},
                   {u"cccccc3"_s, failed(u"该文件未分享"_s)}}
        << QStringList{u"aaaaaaa1"_s, u"bbbbbbb2"_s, u"cccccc3"_s} << folder
        << failure(u"资源已被封禁"_s, u"aaaaaaa1"_s) + failure(u"分享已到期"_s, u"bbbbbbb2"_s) +
               failure(u"该文件未分享"_s, u"cccccc3"_s)
        << u"成功添加下载：0个  错误：3个"_s;

    QTest::newRow("failures and names mixed")
        << u"aaaaaaa1\r\nbbbbbbb2"_s << u"2"_s
        << Answers{{u"aaaaaaa1"_s, failed(u"分享已到期"_s)}, {u"bbbbbbb2"_s, name(u"x"_s)}}
        << QStringList{u"aaaaaaa1"_s, u"bbbbbbb2"_s} << folder + link(u"bbbbbbb2"_s, u"x"_s)
        << failure(u"分享已到期"_s, u"aaaaaaa1"_s) << u"成功添加下载：1个  错误：1个"_s;

    QTest::newRow("count of 0 looks nothing up and still hands the folder over")
        << u"aaaaaaa1"_s << u"0"_s << Answers{} << QStringList{} << folder << QString()
        << u"成功添加下载：0个  错误：0个"_s;

    // aaaaaaa1 is not in the table and so gives no value, while bbbbbbb2 gives an empty name. Both
    // end in a link with nothing after the semicolon, and neither is an error.
    QTest::newRow("no value and an empty name are successes with an empty name")
        << u"aaaaaaa1\r\nbbbbbbb2"_s << u"2"_s << Answers{{u"bbbbbbb2"_s, name(QString())}}
        << QStringList{u"aaaaaaa1"_s, u"bbbbbbb2"_s}
        << folder + link(u"aaaaaaa1"_s, QString()) + link(u"bbbbbbb2"_s, QString()) << QString()
        << u"成功添加下载：2个  错误：0个"_s;

    // A bar inside a name would start a new entry, so it is dropped: a|b;c||d| becomes ab;cd. The
    // semicolon may stay because the one that ends the address comes first.
    QTest::newRow("bars and NULs leave a name, semicolons stay")
        << u"aaaaaaa1\r\nbbbbbbb2"_s << u"2"_s
        << Answers{{u"aaaaaaa1"_s, name(u"a|b;c||d|"_s)},
                   {u"bbbbbbb2"_s, name(u"\0名\0字.zip\0"_s)}}
        << QStringList{u"aaaaaaa1"_s, u"bbbbbbb2"_s}
        << folder + link(u"aaaaaaa1"_s, u"ab;cd"_s) + link(u"bbbbbbb2"_s, u"名字.zip"_s)
        << QString() << u"成功添加下载：2个  错误：0个"_s;

    // The kind of result decides what is a failure, not its text: this name contains the wording
    // of a failure reason and still becomes a link.
    QTest::newRow("a name with two bars is still a name")
        << u"aaaaaaa1"_s << u"1"_s << Answers{{u"aaaaaaa1"_s, name(u"||分享已到期"_s)}}
        << QStringList{u"aaaaaaa1"_s} << folder + link(u"aaaaaaa1"_s, u"分享已到期"_s) << QString()
        << u"成功添加下载：1个  错误：0个"_s;

    // The third line lies past the count of 2, so it is not looked up and does not count as an
    // error either.
    QTest::newRow("lines beyond the count appear nowhere")
        << u"aaaaaaa1\r\nbbbbbbb2\r\ncccccc3"_s << u"2"_s << Answers{}
        << QStringList{u"aaaaaaa1"_s, u"bbbbbbb2"_s}
        << folder + link(u"aaaaaaa1"_s, QString()) + link(u"bbbbbbb2"_s, QString()) << QString()
        << u"成功添加下载：2个  错误：0个"_s;

    // An empty text has no line at all, not even at index 0. All three indexes count as errors,
    // but without a code there is nothing to write into the failure text.
    QTest::newRow("Text1 emptied after Filter: every index fails without a lookup")
        << QString() << u"3"_s << Answers{} << QStringList{} << folder << QString()
        << u"成功添加下载：0个  错误：3个"_s;

    QTest::newRow("Text1 shortened after Filter: missing indexes fail")
        << u"aaaaaaa1"_s << u"3"_s << Answers{{u"aaaaaaa1"_s, name(u"n"_s)}}
        << QStringList{u"aaaaaaa1"_s} << folder + link(u"aaaaaaa1"_s, u"n"_s) << QString()
        << u"成功添加下载：1个  错误：2个"_s;

    // An empty line between two others is a line that exists, unlike an index past the end. It is
    // looked up as an empty code and gives a link whose address ends without one.
    QTest::newRow("an empty line of an edited list is looked up as it is")
        << u"aaaaaaa1\r\n\r\nbbbbbbb2"_s << u"3"_s << Answers{}
        << QStringList{u"aaaaaaa1"_s, QString(), u"bbbbbbb2"_s}
        << folder + link(u"aaaaaaa1"_s, QString()) + link(QString(), QString()) +
               link(u"bbbbbbb2"_s, QString())
        << QString() << u"成功添加下载：3个  错误：0个"_s;

    // A count that cannot be read as a number acts like 0, so the outcome equals that of the row
    // with count 0.
    QTest::newRow("a count that is no number looks nothing up")
        << u"aaaaaaa1"_s << u"x"_s << Answers{} << QStringList{} << folder << QString()
        << u"成功添加下载：0个  错误：0个"_s;
}

void TestAddCommand::batch() {
    QFETCH(QString, text1);
    QFETCH(QString, text2);
    QFETCH(Answers, answers);

    AddRun add(text1, text2, answers);
    add.run();

    // QTEST compares with the column of that name in the current row. The links are fetched by
    // hand below because they are needed twice, once wrapped in a list.
    QTEST(add.lookUp.asked, "asked");
    QTEST(add.view.text3(), "text3");
    QTEST(add.view.label2(), "label2");
    QFETCH(QString, links);
    // Exactly one call with the whole list is expected, not one call per link.
    QCOMPARE(add.agents.received, QStringList{links});
    QCOMPARE(add.agents.created, 1);
    // The list also stays readable in handoff::downlinks after the run, equal to what the agent
    // received.
    QCOMPARE(handoff::downlinks, std::optional<QString>(links));
    QCOMPARE(add.messages.shown, QStringList());
}

void TestAddCommand::lineUsedUnchangedButEncodedInAddresses() {
    // A line edited after Filter reaches the lookup as it is, but cannot add a
    // path segment, a query or a further entry to the addresses built from it.
    const QString edited = u"ab cd|e;f/g?h"_s;
    AddRun add(edited + u"\r\n"_s + edited, u"2"_s, {{edited, LookupResult::name(u"n"_s)}});
    add.lookUp.answers.insert(edited, LookupResult::name(u"n"_s));
    add.run();
    // Equal lines are not merged here: each gets its own lookup and, below, its own entry.
    QCOMPARE(add.lookUp.asked, QStringList({edited, edited}));
    // The space becomes %20, the bar %7C, the semicolon %3B, the slash %2F and the question mark
    // %3F. Left as they are, the bar and semicolon would break up the entry, and the slash and
    // question mark would change the address.
    const QString encoded = u"ab%20cd%7Ce%3Bf%2Fg%3Fh"_s;
    QCOMPARE(add.agents.received,
             QStringList{folder + link(encoded, u"n"_s) + link(encoded, u"n"_s)});

    // The failure line builds its address from the same edited code, so it needs the same
    // encoding.
    AddRun failing(edited, u"1"_s, {{edited, LookupResult::failure(u"分享已到期"_s)}});
    failing.run();
    QCOMPARE(failing.view.text3(), failure(u"分享已到期"_s, encoded));
}

void TestAddCommand::runTwiceHandsTheSameListTwice() {
    AddRun add(u"aaaaaaa1\r\nbbbbbbb2"_s, u"2"_s,
               {{u"aaaaaaa1"_s, LookupResult::name(u"n"_s)},
                {u"bbbbbbb2"_s, LookupResult::failure(u"分享已到期"_s)}});
    add.run();
    // Both texts are copied here because the second run writes them anew.
    const QString text3 = add.view.text3();
    const QString label2 = add.view.label2();
    add.run();

    // Two codes in two runs make four lookups, so no answer is carried over from the first run.
    QCOMPARE(add.lookUp.asked.size(), 4);
    QCOMPARE(add.agents.received.size(), 2);
    QCOMPARE(add.agents.received.at(0), add.agents.received.at(1));
    // Equal text means that the second run replaced the failures. Appending would have listed
    // bbbbbbb2 twice.
    QCOMPARE(add.view.text3(), text3);
    QCOMPARE(add.view.label2(), label2);
}

void TestAddCommand::stop_data() {
    QTest::addColumn<int>("stopAt");
    QTest::addColumn<QString>("text3");
    QTest::addColumn<QString>("label2");

    // The first code fails, the others resolve; the stop comes while the
    // request of code number stopAt is in flight.
    QTest::newRow("at the first code") << 1 << QString() << u"已取消：已查询0个，共3个"_s;
    QTest::newRow("at a middle code")
        << 2 << failure(u"分享已到期"_s, u"aaaaaaa1"_s) << u"已取消：已查询1个，共3个"_s;
    QTest::newRow("at the last code")
        << 3 << failure(u"分享已到期"_s, u"aaaaaaa1"_s) << u"已取消：已查询2个，共3个"_s;
}

// The request that was cancelled is asked for but not counted as done. With stopAt 2, two codes
// are asked, the result line says 1 of 3, and the failure of the first code stays listed.
void TestAddCommand::stop() {
    QFETCH(int, stopAt);
    const QStringList codes{u"aaaaaaa1"_s, u"bbbbbbb2"_s, u"cccccc3"_s};
    AddRun add(codes.join(u"\r\n"_s), u"3"_s,
               {{codes.at(0), LookupResult::failure(u"分享已到期"_s)},
                {codes.at(1), LookupResult::name(u"n"_s)},
                {codes.at(2), LookupResult::name(u"m"_s)}});
    // This replaces the answer given above for the code. At stopAt 1 the failure of the first code
    // is therefore gone, which is why that row expects an empty failure text.
    add.lookUp.answers.insert(codes.at(stopAt - 1), LookupResult::cancelled());
    add.run();

    QCOMPARE(add.lookUp.asked, codes.first(stopAt));
    QTEST(add.view.text3(), "text3");
    QTEST(add.view.label2(), "label2");
    // A stopped batch hands over nothing, not even the links found so far, and no agent is
    // created.
    QCOMPARE(add.agents.received, QStringList());
    QCOMPARE(add.agents.created, 0);
    // The progress has to be ended on the way out through a stop too, or it would stay open.
    QCOMPARE(add.progress.events.last(), u"end"_s);
}

void TestAddCommand::stopAskedBetweenLookups() {
    // A stop asked for while nothing is in flight (just after a box was
    // closed, say) ends the batch before the next lookup.
    AddRun add(u"aaaaaaa1\r\nbbbbbbb2"_s, u"2"_s);
    // The flag is set during the first lookup, but that lookup still returns its normal answer. It
    // counts as done, so the result line says 1 of 2, where a cancelled first request would give
    // 0.
    add.lookUp.during = [&](qsizetype number) { add.progress.stop = number == 1; };
    add.run();
    QCOMPARE(add.lookUp.asked, QStringList{u"aaaaaaa1"_s});
    QCOMPARE(add.view.label2(), u"已取消：已查询1个，共2个"_s);
    QCOMPARE(add.agents.received, QStringList());
}

// The result line has three wordings: added, not added, and not confirmed when the agent may have
// the list. The boxes column holds the one message that explains a failure, or nothing.
void TestAddCommand::agentOutcomeIsShown_data() {
    QTest::addColumn<platform::AgentOutcome>("answer");
    QTest::addColumn<QString>("label2");
    QTest::addColumn<QStringList>("boxes");

    // The wait is 25,000 ms in every failure built here. Only the texts for a silent bus and for
    // no answer in time show it, as 25 seconds.
    const auto failed = [](AgentFailureKind kind, bool sent, const QString &name = {},
                           const QString &message = {}) {
        AgentFailure failure;
        failure.kind = kind;
        failure.errorName = name;
        failure.errorMessage = message;
        failure.waited = std::chrono::milliseconds(25000);
        return platform::AgentOutcome::failed(failure, sent);
    };
    // The recorded box is title, bar and text in one string, so the title is checked as well.
    const auto box = [](const QString &reason) {
        return QStringList{u"提示|下载代理调用失败:"_s + reason};
    };
    const QString added = u"成功添加下载：1个  错误：0个"_s;
    const QString notAdded = u"未能添加下载：1个  错误：0个"_s;
    const QString unconfirmed = u"未能确认添加下载：1个  错误：0个"_s;

    QTest::newRow("delivered") << platform::AgentOutcome::delivered() << added << QStringList();
    // Surely not with the agent: the bus or the agent said so, or it never went.
    QTest::newRow("not running")
        << failed(AgentFailureKind::NotRunning, true,
                  u"org.freedesktop.DBus.Error.ServiceUnknown"_s,
                  u"The name UDiskAgent.UDiskAgentObj was not provided by any .service files"_s)
        << notAdded << box(u"下载代理没有运行，也无法自动启动（可能没有安装）"_s);
    // The name and message of the agent's own error both appear, joined by a full-width colon. The
    // next row has no message, and the colon goes with it.
    QTest::newRow("an error of the agent's own, with its name and message")
        << failed(AgentFailureKind::AgentError, true, u"org.example.Agent.Failed"_s,
                  u"磁盘空间不足"_s)
        << notAdded << box(u"下载代理报告了错误（org.example.Agent.Failed：磁盘空间不足）"_s);
    QTest::newRow("an error of the agent's own without a message")
        << failed(AgentFailureKind::AgentError, true, u"org.example.Agent.Failed"_s) << notAdded
        << box(u"下载代理报告了错误（org.example.Agent.Failed）"_s);
    // 134217728 bytes are 128 times 1024 times 1024, shown as 128 MiB. Size and limit are equal
    // here, so the text names the same figure twice.
    AgentFailure tooLarge;
    tooLarge.kind = AgentFailureKind::ListTooLarge;
    tooLarge.listSize = 134217728;
    tooLarge.limit = 134217728;
    QTest::newRow("a list too large to send")
        << platform::AgentOutcome::failed(tooLarge, false) << notAdded
        << box(u"链接列表过大（128 MiB），超过一条 D-Bus 消息的上限（128 MiB），没有发送"_s);
    // A limit of 0 stands for one that is not known: the text then gives only the size of the list
    // and adds the name of the bus error.
    AgentFailure beyondTheBusLimits = tooLarge;
    beyondTheBusLimits.limit = 0;
    beyondTheBusLimits.errorName = u"org.freedesktop.DBus.Error.LimitsExceeded"_s;
    QTest::newRow("a list the bus refused, past its limits")
        << platform::AgentOutcome::failed(beyondTheBusLimits, true) << notAdded
        << box(u"会话总线拒绝转交链接列表（128 MiB）：超出了它的限制，下载代理没有收到"
               u"（org.freedesktop.DBus.Error.LimitsExceeded）"_s);
    QTest::newRow("the bus silent")
        << failed(AgentFailureKind::BusSilent, false) << notAdded
        << box(u"会话总线 25 秒内没有回应（总线程序可能停止了运行），链接列表没有发出"_s);
    // Perhaps with the agent: it went, and no answer came.
    QTest::newRow("no answer in time")
        << failed(AgentFailureKind::NoAnswer, true) << unconfirmed
        << box(u"下载代理 25 秒内没有回答，已不再等待；链接列表可能已经交给了它"_s);
    // The error name is set but does not appear in the box, unlike that of an error the agent
    // reports itself.
    QTest::newRow("the agent left")
        << failed(AgentFailureKind::Left, true, u"org.freedesktop.DBus.Error.NoReply"_s)
        << unconfirmed << box(u"下载代理没有回答就退出了；链接列表可能已经交给了它"_s);
    QTest::newRow("the bus lost after sending")
        << failed(AgentFailureKind::BusLost, true) << unconfirmed
        << box(u"调用中与会话总线的连接断开了；链接列表可能已经交给了下载代理"_s);
    // The result line admits the doubt, but no box is shown, in contrast to a stop the user asks
    // for during the wait.
    QTest::newRow("abandoned while the window closes")
        << platform::AgentOutcome::abandoned(true) << unconfirmed << QStringList();
}

void TestAddCommand::agentOutcomeIsShown() {
    QFETCH(platform::AgentOutcome, answer);
    AddRun add(u"aaaaaaa1"_s, u"1"_s, {{u"aaaaaaa1"_s, LookupResult::name(u"n"_s)}});
    add.agents.answer = answer;
    add.run();
    QTEST(add.messages.shown, "boxes");
    QTEST(add.view.label2(), "label2");
    // The fake records the list whenever it is called, so the count is 1 even for outcomes that
    // say nothing was sent.
    QCOMPARE(add.agents.received.size(), 1);
}

void TestAddCommand::handOffShowsTheWaitAndMayBeStopped_data() {
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("label2");
    QTest::addColumn<QStringList>("boxes");

    QTest::newRow("waited out") << false << true << u"成功添加下载：1个  错误：0个"_s
                                << QStringList();
    // The list may have reached the agent: the box says so, and the run ends.
    QTest::newRow("stopped once the list went")
        << true << true << u"未能确认添加下载：1个  错误：0个"_s
        << QStringList{u"提示|已停止等待下载代理的回答。链接列表可能已经交给了下载代理："
                       u"请先在下载代理中查看，再决定是否重新添加。"_s};
    QTest::newRow("stopped before the list went")
        << true << false << u"未能添加下载：1个  错误：0个"_s
        << QStringList{u"提示|已停止等待会话总线的回应。链接列表没有发出，下载代理没有收到它。"_s};
}

// The code in whileWaiting runs inside the agent call, before add has returned. What it sees is
// therefore the state during the wait, which could not be checked after the run.
void TestAddCommand::handOffShowsTheWaitAndMayBeStopped() {
    QFETCH(bool, stopped);
    QFETCH(bool, sent);
    AddRun add(u"aaaaaaa1"_s, u"1"_s, {{u"aaaaaaa1"_s, LookupResult::name(u"n"_s)}});
    // This tells the fake whether a stop finds the list already gone, which decides between the
    // two wordings for a stopped run.
    add.agents.sentBeforeAStop = sent;
    QStringList seenWhileWaiting;
    QString label2WhileWaiting;
    add.agents.whileWaiting = [&] {
        seenWhileWaiting = add.progress.events;
        label2WhileWaiting = add.view.label2();
        if (stopped)
            add.progress.pressCancel();
    };
    add.run();

    // The progress shows the wait until the call has returned; the result
    // line waits for the outcome.
    QCOMPARE(seenWhileWaiting, QStringList({u"begin 1"_s, u"1 aaaaaaa1"_s, u"handing over"_s}));
    // The caption is still the one preset by AddRun, so no success is announced before the agent
    // has answered.
    QCOMPARE(label2WhileWaiting, u"结果信息："_s);
    QCOMPARE(add.progress.events.last(), u"end"_s);
    QTEST(add.messages.shown, "boxes");
    QCOMPARE(add.agents.received.size(), 1);
    QTEST(add.view.label2(), "label2");
}

// Neither code is in the lookup table, so both count as successes with empty names and no failure
// is written.
void TestAddCommand::leavesTheOtherControlsAlone() {
    AddRun add(u"aaaaaaa1\r\nbbbbbbb2"_s, u"2"_s);
    add.view.setCommand2Enabled(true);
    add.run();
    const QStringList calls = add.view.callNames();
    // The input is read once, so the whole batch works on one state of the list.
    QCOMPARE(calls.count(u"inputText"_s), 1);
    QVERIFY(!calls.contains(u"setInputText"_s));
    QVERIFY(!calls.contains(u"setCountText"_s));
    QVERIFY(!calls.contains(u"setAddEnabled"_s));
    // One call with empty text is the clearing of the old failures. Since nothing fails, no second
    // call may follow.
    QCOMPARE(add.view.argumentsOf(u"setFailureText"_s), QStringList{QString()});
    QCOMPARE(add.view.argumentsOf(u"setResultCaption"_s).size(), 1);
    // Lookups are numbered from 1, and the end comes only after the hand-over.
    QCOMPARE(add.progress.events, QStringList({u"begin 2"_s, u"1 aaaaaaa1"_s, u"2 bbbbbbb2"_s,
                                               u"handing over"_s, u"end"_s}));
}

QTEST_GUILESS_MAIN(TestAddCommand)
