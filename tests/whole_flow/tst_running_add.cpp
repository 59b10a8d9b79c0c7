// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_running_add.h"

#include "real_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using fixtures::FixtureReply;
using main_window::Form1;
using testsupport::FakeAgentOptions;

namespace {

// Drives the program's real window through runs of Add while the server, the agent or the bus is
// slow, silent or failing, and checks what the user sees and what goes out. Clicking Add blocks
// until the run ends, so a test first sets up its WhenReady, Answerer or timer, which then acts
// from the run's own event loop. Those callbacks store what they saw in local variables, and the
// test body compares them after the run. The codes below are shared: a list of reply kinds matches
// them by position.
const QStringList codes{u"abc1234"_s, u"bcd5678"_s, u"cde9012"_s};

// How the server answers each code, by name: "name", "banned", "missing"
// (404), "slow" (a name after a pause), "silent" (never).
FixtureReply reply(const QString &kind, const QString &code) {
    // The kinds are tested one by one and the last return takes whatever is left, so a misspelt
    // kind answers with a good file page instead of failing.
    if (kind == u"banned")
        return FixtureReply::page(pages::banned());
    if (kind == u"silent")
        return FixtureReply::silent();
    if (kind == u"slow") {
        const QByteArray page = pages::named(code + u".txt"_s);
        // Half the page goes out before the pause and half after it. Tests that need the progress
        // dialog up before a later reply put this kind first.
        return FixtureReply::split(page, page.size() / 2, 1500);
    }
    if (kind == u"missing")
        return FixtureReply::status(404);
    return FixtureReply::page(pages::named(code + u".txt"_s));
}

// Pairs kinds with codes by index, so a list may be shorter than the three codes but not longer.
// Tests call it again between runs to give the same codes other pages.
void serve(Rig &rig, const QStringList &kinds) {
    for (qsizetype i = 0; i < kinds.size(); ++i)
        rig.server.serve("/file/" + codes.at(i).toUtf8(), reply(kinds.at(i), codes.at(i)));
}

// The line ends in CR LF as the window writes it. Tests compare it with the whole failure text, so
// one extra or repeated failure line would also show.
QString bannedLine(const Rig &rig, const QString &code) {
    return u"资源已被封禁："_s + rig.server.root() + u"/file/"_s + code + u"\r\n"_s;
}

// Anything other than "escape" or "close" clicks the dialog's button. It is called from callbacks
// inside a run, since the dialog is up only then.
void cancel(RealWindow &window, const QString &how) {
    if (how == u"escape")
        QTest::keyClick(&window.dialog(), Qt::Key_Escape);
    else if (how == u"close")
        window.dialog().close();
    else
        QTest::mouseClick(window.dialog().cancelButton(), Qt::LeftButton);
}

// Any box that is showing, whether or not it is the topmost modal window, so
// that a box hidden under another window is still found and closed.
QMessageBox *openBox() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(window); box != nullptr && box->isVisible())
            return box;
    }
    return nullptr;
}

// A click on OK, as a user would give it, ends the box's own event loop and lets the run that
// opened it go on.
void closeBox(QMessageBox *box) {
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

/// Counts the paint events of one widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    // Handing the event to the base class leaves it unfiltered, so the widget still paints;
    // counting must not change what is being measured.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

/// Closes every box that opens and, when told, cancels once the progress is up.
class Answerer {
public:
    // The timer ticks in whatever event loop is running, including the one inside clickAdd(). Its
    // callback holds this object's address, and the timer is a member, so polling ends together
    // with the object.
    Answerer(RealWindow &window, bool cancelWhenUp)
        : m_window(window)
        , m_cancel(cancelWhenUp) {
        m_poll.setInterval(10ms);
        QObject::connect(&m_poll, &QTimer::timeout, &m_poll, [this] { step(); });
        m_poll.start();
    }
    QStringList boxes;
    bool cancelled = false;

private:
    void step() {
        // A box comes before the cancel, and a tick does just one of the two. The progress dialog
        // is therefore not clicked while a box is open above it.
        if (QMessageBox *box = openBox()) {
            // The text is read before the click, because the box may be gone once it has been
            // closed.
            boxes.append(box->text());
            closeBox(box);
        } else if (m_cancel && !cancelled && progressIsUp(m_window)) {
            // Set before the click, so that a tick arriving while the click is handled does not
            // cancel a second time.
            cancelled = true;
            cancel(m_window, u"button"_s);
        }
    }

    RealWindow &m_window;
    bool m_cancel = false;
    QTimer m_poll;
};

// The box after 取消 while the bus had not taken the list.
QString unreached() {
    // The counterpart of the text for a list that may already be with the agent: this one says
    // outright that nothing was sent. The tests of a stopped bus depend on telling the two apart.
    return u"提示|已停止等待会话总线的回应。链接列表没有发出，下载代理没有收到它。"_s;
}

// Brings up everything a test needs before it clicks Add. By default the agent takes the list, and
// the long time-out leaves it to the test to end a wait.
bool startRig(Rig &rig, const QStringList &kinds,
              std::optional<FakeAgentOptions> agent = FakeAgentOptions{},
              std::chrono::milliseconds agentTimeout = 20s) {
    QString error;
    if (!rig.start(std::move(agent), &error, agentTimeout)) {
        // The reason is printed here because the callers only see false and would otherwise fail
        // without saying why.
        qWarning("%s", qPrintable(error));
        return false;
    }
    serve(rig, kinds);
    // All three codes go into the window even when fewer kinds were served. A test with fewer
    // kinds must call setCodes() again with just those codes.
    rig.window->setCodes(codes);
    return true;
}

} // namespace

void TestRunningAdd::progressShowsTheLookupAndCancelEndsTheRun_data() {
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<QString>("how");
    // The number of codes answered before the silent one, which is also that code's index. With
    // banned, silent, name it is 1: the first code is finished and the second hangs.
    QTest::addColumn<int>("done");

    QTest::newRow("at the first code, by the button")
        << QStringList{u"silent"_s, u"name"_s, u"name"_s} << u"button"_s << 0;
    QTest::newRow("after a failure, by Escape")
        << QStringList{u"banned"_s, u"silent"_s, u"name"_s} << u"escape"_s << 1;
    QTest::newRow("at the last code, by closing the dialog")
        << QStringList{u"name"_s, u"banned"_s, u"silent"_s} << u"close"_s << 2;
}

// The silent reply holds the run at a known code for as long as the test needs, so only the cancel
// can end it there.
void TestRunningAdd::progressShowsTheLookupAndCancelEndsTheRun() {
    QFETCH(QStringList, kinds);
    QFETCH(QString, how);
    QFETCH(int, done);

    Rig rig;
    QVERIFY(startRig(rig, kinds));
    RealWindow &window = *rig.window;
    PaintCounter counter;
    window.form.label2()->installEventFilter(&counter);

    QString status;
    QString code;
    bool painted = false;
    // Must exist before clickAdd(), which does not return while the silent code is awaited.
    WhenReady whenUp([&] { return progressIsUp(window); },
                     [&] {
                         // Both labels are copied while the run hangs, since cancelling takes the
                         // dialog down.
                         status = window.dialog().statusLabel()->text();
                         code = window.dialog().codeLabel()->text();
                         // The window under the dialog keeps painting.
                         const int before = counter.paints;
                         window.form.label2()->update();
                         // Waits in a nested event loop for the repaint. A failure here leaves
                         // only the lambda, so "painted" carries the outcome to the test body.
                         QTRY_VERIFY(counter.paints > before);
                         painted = true;
                         cancel(window, how);
                     });
    window.clickAdd();

    // Without this check, a run that ended before the dialog came up would be judged on empty
    // strings.
    QVERIFY(whenUp.done());
    // The dialog counts from one and includes the code in progress: with done at 1 it reads 2/3,
    // while the label afterwards counts only finished codes and reads 1 of 3.
    QCOMPARE(status, u"正在查询 "_s + QString::number(done + 1) + u"/3"_s);
    QCOMPARE(code, codes.at(done));
    QVERIFY(painted);
    QCOMPARE(window.form.label2()->text(),
             u"已取消：已查询"_s + QString::number(done) + u"个，共3个"_s);
    // The failures found before the stop stay; nothing after it is looked up.
    const qsizetype banned = kinds.indexOf(u"banned"_s);
    // In the second row the banned code is at 0 and done is 1, so its line is expected. In the
    // first row indexOf gives -1 and the text must be empty.
    QCOMPARE(window.wiring.view().failureText(),
             banned >= 0 && banned < done ? bannedLine(rig, codes.at(banned)) : QString());
    // The silent code was asked for too, hence one more than done. A larger number would mean that
    // the run went on after the cancel.
    QCOMPARE(rig.requestedPaths().size(), done + 1);
    // In the last row one code had already resolved when the run was cancelled, yet its link must
    // not be handed over.
    QCOMPARE(rig.receivedLists(), QStringList());
    QCOMPARE(window.messages.shown, QStringList());
    QVERIFY(!window.dialog().isVisible());
    QVERIFY(window.form.command2()->isEnabled());
    QVERIFY(!window.wiring.isBusy());
}

void TestRunningAdd::handOffShowsTheWaitAndCancelStopsIt_data() {
    QTest::addColumn<QStringList>("kinds");
    // Two names and one banned page in both rows, so the label at the end reads 2 unconfirmed and
    // 1 error either way.
    QTest::newRow("after a quick batch") << QStringList{u"name"_s, u"name"_s, u"banned"_s};
    // The dialog is up already and goes on to the wait.
    QTest::newRow("after a slow batch") << QStringList{u"slow"_s, u"name"_s, u"banned"_s};
}

void TestRunningAdd::handOffShowsTheWaitAndCancelStopsIt() {
    QFETCH(QStringList, kinds);
    FakeAgentOptions agent;
    agent.mode = FakeAgentOptions::Mode::Silent;
    Rig rig;
    QVERIFY(startRig(rig, kinds, agent));
    RealWindow &window = *rig.window;

    QString status;
    QString button;
    bool barBusy = false;
    WhenReady whenWaiting(
        [&] {
            // A list at the agent does not prove that the dialog has moved on, so the last
            // lookup's text is excluded as well. Otherwise the action could read the old status.
            return progressIsUp(window) && !rig.receivedLists().isEmpty() &&
                   window.dialog().statusLabel()->text() != u"正在查询 3/3"_s;
        },
        [&] {
            status = window.dialog().statusLabel()->text();
            button = window.dialog().cancelButton()->text();
            // A progress bar whose minimum and maximum are both 0 shows a busy indicator instead
            // of a share done.
            barBusy = window.dialog().findChild<QProgressBar *>()->maximum() == 0;
            cancel(window, u"button"_s);
        });
    window.clickAdd();

    QVERIFY(whenWaiting.done());
    QCOMPARE(status, u"正在交给下载代理…"_s);
    QCOMPARE(button, u"取消"_s);
    QVERIFY(barBusy);
    // The run ends at once, long before the agent's time-out; the list may be
    // with the agent, and the box says so.
    QCOMPARE(window.messages.shown,
             QStringList{u"提示|已停止等待下载代理的回答。链接列表可能已经交给了下载代理："
                         u"请先在下载代理中查看，再决定是否重新添加。"_s});
    // The label says "could not confirm" and not "failed", because the agent did receive the two
    // links and only its answer is unknown.
    QCOMPARE(window.form.label2()->text(), u"未能确认添加下载：2个  错误：1个"_s);
    QCOMPARE(rig.receivedLists().size(), 1);
    QVERIFY(!window.dialog().isVisible());
    QVERIFY(!window.wiring.isBusy());

    // The window takes the next command at once, and its lookups show as lookups.
    serve(rig, {u"slow"_s, u"name"_s, u"name"_s});
    QString nextStatus;
    // The first page is slow this time, so the lookup is still at code 1 when the dialog comes up
    // and is cancelled.
    WhenReady whenUpAgain([&] { return progressIsUp(window); },
                          [&] {
                              nextStatus = window.dialog().statusLabel()->text();
                              cancel(window, u"button"_s);
                          });
    window.clickAdd();
    // Would fail if the dialog still carried the hand-off's text from the run before.
    QCOMPARE(nextStatus, u"正在查询 1/3"_s);
    QCOMPARE(window.form.label2()->text(), u"已取消：已查询0个，共3个"_s);
}

void TestRunningAdd::inputDuringARunIsDropped_data() {
    QTest::addColumn<bool>("duringTheAgentCall");
    QTest::newRow("while a page is awaited") << false;
    QTest::newRow("while the agent is awaited") << true;
}

void TestRunningAdd::inputDuringARunIsDropped() {
    QFETCH(bool, duringTheAgentCall);

    FakeAgentOptions agent;
    // Picks what the run hangs on. With the silent agent the second code resolves, so the run gets
    // as far as the hand-off; otherwise the second page never comes.
    if (duringTheAgentCall)
        agent.mode = FakeAgentOptions::Mode::Silent;
    Rig rig;
    QVERIFY(startRig(rig, {u"banned"_s, duringTheAgentCall ? u"name"_s : u"silent"_s, u"name"_s},
                     agent, 1500ms));
    RealWindow &window = *rig.window;
    // Gives Paste something to insert, so that a Paste that got through would show in the input
    // text.
    QGuiApplication::clipboard()->setText(u"粘贴的新文字"_s);

    WhenReady whenWaiting(
        [&] { return duringTheAgentCall ? !rig.receivedLists().isEmpty() : progressIsUp(window); },
        [&] {
            Form1 &form = window.form;
            // Straight to the controls, past any modal dialog, and through
            // the window as the platform delivers clicks.
            QTest::mouseClick(form.command3(), Qt::LeftButton);
            QTest::mouseClick(form.command1(), Qt::LeftButton);
            QTest::mouseClick(form.command2(), Qt::LeftButton);
            // The viewport is the part of a text edit that receives the mouse, so the double click
            // goes there and not to the edit itself.
            QTest::mouseDClick(form.text1()->viewport(), Qt::LeftButton);
            QTest::keyClicks(form.text1(), u"zz"_s);
            QTest::keyClick(form.command3(), Qt::Key_Space);
            // The button's geometry is in its parent's coordinates, which serve as window
            // coordinates here because the button lies directly in the form.
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                              form.command3()->geometry().center());
            // While the agent is awaited nothing is cancelled; the 1500 ms time-out given to
            // startRig() ends that run. The silent page has to be cancelled.
            if (!duringTheAgentCall)
                cancel(window, u"button"_s);
        });
    window.clickAdd();
    QVERIFY(whenWaiting.done());
    // Nothing that was sent runs afterwards either.
    QTest::qWait(100);

    // One check for several inputs: Paste, Filter or the typed "zz" would each be able to change
    // this text, which must still be the codes joined by CR LF.
    QCOMPARE(window.wiring.view().inputText(), codes.join(u"\r\n"_s));
    QVERIFY(window.form.command2()->isEnabled());
    QCOMPARE(window.wiring.view().failureText(), bannedLine(rig, codes.at(0)));
    if (duringTheAgentCall) {
        QCOMPARE(window.form.label2()->text(), u"未能确认添加下载：2个  错误：1个"_s);
        // Three codes, three requests: had the click on Add started another run, there would be
        // more.
        QCOMPARE(rig.requestedPaths().size(), 3);
        QCOMPARE(rig.receivedLists().size(), 1);
        QCOMPARE(window.messages.shown.size(), 1);
        // Only the start is compared, which is enough to tell the time-out's failure from the box
        // that a cancel gives.
        QVERIFY(window.messages.shown.constFirst().startsWith(u"提示|下载代理调用失败:"_s));
    } else {
        QCOMPARE(window.form.label2()->text(), u"已取消：已查询1个，共3个"_s);
        // The banned page and the silent one. The third code is never asked for, and no second run
        // repeats the first.
        QCOMPARE(rig.requestedPaths().size(), 2);
        QCOMPARE(window.messages.shown, QStringList());
    }
}

void TestRunningAdd::accessiblePressDuringARunIsIgnored_data() {
    QTest::addColumn<QString>("button");
    // The values are the buttons' object names, by which the test finds them in the form.
    QTest::newRow("Filter") << u"Command1"_s;
    QTest::newRow("Paste") << u"Command3"_s;
    QTest::newRow("Add") << u"Command2"_s;
}

void TestRunningAdd::accessiblePressDuringARunIsIgnored() {
    QFETCH(QString, button);

    Rig rig;
    QVERIFY(startRig(rig, {u"banned"_s, u"silent"_s, u"name"_s}));
    RealWindow &window = *rig.window;
    QGuiApplication::clipboard()->setText(u"粘贴的新文字"_s);
    auto *pressed = window.form.findChild<QPushButton *>(button);
    QVERIFY(pressed != nullptr);

    WhenReady whenUp(
        [&] { return progressIsUp(window); },
        [&] {
            QAccessibleInterface *target = QAccessible::queryAccessibleInterface(pressed);
            QVERIFY(target != nullptr && target->actionInterface() != nullptr);
            // This reaches the button without a mouse or key event, so the modal dialog alone does
            // not hold it back as it would a user's click.
            target->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            // The press shows the button down, then clicks it.
            QTRY_VERIFY(!pressed->isDown());
            // Cancelled only after the button is up again, so that its click falls inside the run
            // and not after it.
            cancel(window, u"button"_s);
        });
    window.clickAdd();
    QVERIFY(whenUp.done());

    QCOMPARE(window.wiring.view().inputText(), codes.join(u"\r\n"_s));
    QCOMPARE(window.wiring.view().failureText(), bannedLine(rig, codes.at(0)));
    QVERIFY(window.form.command2()->isEnabled());
    QCOMPARE(window.form.label2()->text(), u"已取消：已查询1个，共3个"_s);
    QCOMPARE(rig.requestedPaths().size(), 2);
}

// The slow first page brings the dialog up before the two 404 replies open their boxes.
void TestRunningAdd::boxesOfFailedFetchesSitAboveTheProgress() {
    Rig rig;
    QVERIFY(startRig(rig, {u"slow"_s, u"missing"_s, u"missing"_s}));
    RealWindow &window = *rig.window;
    window.messages.showBoxes = true;

    QStringList seen;
    QTimer poll;
    // A repeating timer and not a WhenReady, which acts once: this run opens two boxes, and an
    // unclosed one would hold it up.
    poll.setInterval(10ms);
    QObject::connect(&poll, &QTimer::timeout, &poll, [&] {
        QMessageBox *box = openBox();
        if (box == nullptr)
            return;
        // The box must belong to the dialog and not to the form, so that it is stacked above the
        // dialog and can be reached.
        const bool overProgress =
            window.dialog().isVisible() && box->parentWidget() == &window.dialog();
        seen.append(box->text() + (overProgress ? u" over the progress"_s : u" alone"_s));
        closeBox(box);
    });
    poll.start();
    window.clickAdd();

    const QString shown = u"Http错误代码:404 over the progress"_s;
    QCOMPARE(seen, QStringList({shown, shown}));
    QCOMPARE(window.form.label2()->text(), u"成功添加下载：1个  错误：2个"_s);
    // The failed fetches do not stop the batch: the one name found still goes to the agent.
    QCOMPARE(rig.receivedLists().size(), 1);
    QVERIFY(!window.dialog().isVisible());
}

void TestRunningAdd::progressWaitsWhileABoxIsOpen() {
    Rig rig;
    QVERIFY(startRig(rig, {u"missing"_s, u"slow"_s}));
    RealWindow &window = *rig.window;
    // Replaces the three codes that startRig() set, because only two have replies here.
    window.setCodes(codes.mid(0, 2));
    window.messages.showBoxes = true;

    // Starts as the failing value, so the check holds only if the callback really looked.
    bool progressOverTheBox = true;
    WhenReady whenBox([] { return openBox() != nullptr; },
                      [&] {
                          // Past the dialog's delay while the box is open.
                          QTest::qWait(2 * int(platform::QtBatchProgress::showDelay.count()));
                          // The wait above runs the event loop for twice the dialog's delay, so a
                          // timer that ignored the open box would have shown the dialog by now.
                          progressOverTheBox = window.dialog().isVisible();
                          closeBox(openBox());
                      });
    QString status;
    // Set up along with the box's watcher, yet it acts later: its condition cannot hold until the
    // box is closed and the slow page is awaited.
    WhenReady whenUp([&] { return progressIsUp(window); },
                     [&] { status = window.dialog().statusLabel()->text(); });
    window.clickAdd();

    QVERIFY(whenBox.done());
    QVERIFY(!progressOverTheBox);
    // Once the box is closed, the next lookup brings the dialog up.
    QCOMPARE(status, u"正在查询 2/2"_s);
    QCOMPARE(window.form.label2()->text(), u"成功添加下载：1个  错误：1个"_s);
}

void TestRunningAdd::windowWorksAgainAfterARun_data() {
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<bool>("realBoxes");
    QTest::addColumn<bool>("agentFails");

    QTest::newRow("slow run") << QStringList{u"slow"_s, u"name"_s, u"slow"_s} << false << false
                              << false;
    QTest::newRow("cancelled run")
        << QStringList{u"name"_s, u"silent"_s, u"name"_s} << true << false << false;
    QTest::newRow("boxes over the progress dialog")
        << QStringList{u"slow"_s, u"missing"_s, u"missing"_s} << false << true << false;
    QTest::newRow("agent failure")
        << QStringList{u"slow"_s, u"banned"_s, u"name"_s} << false << false << true;
}

// Each row ends a first run in a different way, then starts Add twice more by other routes and
// expects both runs to be complete.
void TestRunningAdd::windowWorksAgainAfterARun() {
    QFETCH(QStringList, kinds);
    QFETCH(bool, cancelled);
    QFETCH(bool, realBoxes);
    QFETCH(bool, agentFails);

    FakeAgentOptions agent;
    if (agentFails) {
        agent.mode = FakeAgentOptions::Mode::Error;
        agent.errorMessage = u"不可用"_s;
    }
    Rig rig;
    QVERIFY(startRig(rig, kinds, agent));
    RealWindow &window = *rig.window;
    window.messages.showBoxes = realBoxes;
    {
        // Lives in its own block so that its polling is over before the later runs, which it must
        // neither cancel nor answer.
        Answerer answerer(window, cancelled);
        window.clickAdd();
        QCOMPARE(answerer.cancelled, cancelled);
        // The two boxes are those of the two missing pages. The agent's failure is only recorded
        // in its row, so no box opens there.
        QCOMPARE(answerer.boxes.size(), realBoxes ? 2 : 0);
    }
    // Nothing closes boxes from here on; a real one opened by the failing agent would hold up the
    // later runs.
    window.messages.showBoxes = false;
    QVERIFY(!window.dialog().isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    serve(rig, {u"name"_s, u"name"_s, u"name"_s});

    // Assistive technology still finds the Add button by its id, under the window.
    QPushButton *add = window.form.command2();
    QAccessibleInterface *button = QAccessible::queryAccessibleInterface(add);
    QVERIFY(button != nullptr);
    // Assistive technology keeps such an id between calls, so looking it up must lead back to the
    // same interface and the same button.
    const QAccessible::Id id = QAccessible::uniqueId(button);
    QCOMPARE(QAccessible::accessibleInterface(id), button);
    QCOMPARE(button->object(), add);
    QVERIFY(!button->state().disabled && !button->state().invisible);
    QAccessibleInterface *form = QAccessible::queryAccessibleInterface(&window.form);
    QCOMPARE(button->parent(), form);
    QVERIFY(form->indexOfChild(button) >= 0);

    // Its press action runs Add again...
    const qsizetype asked = rig.requestedPaths().size();
    // The agent that failed fails again.
    const QString result =
        agentFails ? u"未能添加下载：3个  错误：0个"_s : u"成功添加下载：3个  错误：0个"_s;
    // Cleared because the result may already stand there: the "slow run" row finds three names in
    // its first run too, and the wait below would pass before anything had run.
    window.form.label2()->setText(QString());
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The press action returns before the click takes place, so the result has to be waited for.
    QTRY_COMPARE(window.form.label2()->text(), result);
    QCOMPARE(rig.requestedPaths().size(), asked + 3);

    // ...and so does a click that comes through the window as the platform's do.
    window.form.label2()->setText(QString());
    QTest::mouseClick(window.form.windowHandle(), Qt::LeftButton, {}, add->geometry().center());
    QTRY_COMPARE(window.form.label2()->text(), result);
    QCOMPARE(rig.requestedPaths().size(), asked + 6);
    // A cancelled first run sent no list, so that row expects 2. The others expect 3, the failing
    // agent included, since it receives a list before it answers with an error.
    QCOMPARE(rig.receivedLists().size(), (cancelled ? 0 : 1) + 2);
}

void TestRunningAdd::stoppedBusDaemonNeverFreezesTheWindow_data() {
    QTest::addColumn<bool>("stopWhileTheCallWaits");
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label2");
    // Lists at the agent once the daemon has gone on again. It is 1 only where the first list went
    // out before the stop.
    QTest::addColumn<int>("received");

    QTest::newRow("stopped before Add, 取消")
        << false << true << unreached() << u"未能添加下载：1个  错误：0个"_s << 0;
    // The 1500 in the text is the time-out that the test passes to startRig() for the rows without
    // a cancel; the two must change together.
    QTest::newRow("stopped before Add, the time-out")
        << false << false
        << u"提示|下载代理调用失败:会话总线 1500 毫秒内没有回应（总线程序可能停止了运行），链接列表没有发出"_s
        << u"未能添加下载：1个  错误：0个"_s << 0;
    // The list went before the stop: it may be with the agent.
    QTest::newRow("stopped while the call waits, 取消")
        << true << true
        << u"提示|已停止等待下载代理的回答。链接列表可能已经交给了下载代理："
           u"请先在下载代理中查看，再决定是否重新添加。"_s
        << u"未能确认添加下载：1个  错误：0个"_s << 1;
}

// A bus daemon stopped with SIGSTOP answers nothing and keeps its socket
// open. The wait dialog shows before any box; the window paints, and Qt
// D-Bus, which carries the accessibility bridge, answers on another bus;
// 取消 ends the wait at once, or the time-out does. The next Add, with the
// daemon still stopped, is bounded the same way.
void TestRunningAdd::stoppedBusDaemonNeverFreezesTheWindow() {
    QFETCH(bool, stopWhileTheCallWaits);
    QFETCH(bool, cancelled);
    QFETCH(int, received);

    FakeAgentOptions agent;
    agent.mode = FakeAgentOptions::Mode::Silent;
    Rig rig;
    // The cancelled runs would wait the time-out out, and fail, if 取消 did not end them.
    QVERIFY(startRig(rig, {u"name"_s}, agent, cancelled ? 20s : 1500ms));
    RealWindow &window = *rig.window;
    window.setCodes(codes.mid(0, 1));
    // Another bus, as the accessibility bus is, reached through Qt D-Bus.
    testsupport::PrivateSessionBus otherBus;
    QString error;
    QVERIFY2(otherBus.start(&error), qPrintable(error));
    PaintCounter counter;
    window.form.label2()->installEventFilter(&counter);
    if (!stopWhileTheCallWaits)
        rig.bus.pause();
    // Stops the daemon only once the agent has the list, which puts the run between sending and
    // answering. In the other rows the condition stays false, as the daemon is paused already.
    WhenReady stopOnceReceived(
        [&] { return stopWhileTheCallWaits && !rig.receivedLists().isEmpty(); },
        [&] { rig.bus.pause(); });

    bool dialogBeforeAnyBox = false;
    bool painted = false;
    bool qtDBusAnswered = false;
    // Shared by both runs below. It leaves its results in the flags, because a failed check inside
    // it returns only from the lambda.
    const auto checkTheWindow = [&] {
        // Read first, before the event loop turns again and a box could be recorded.
        dialogBeforeAnyBox = window.messages.shown.isEmpty();
        const int before = counter.paints;
        window.form.label2()->update();
        QTRY_VERIFY(counter.paints > before);
        painted = true;
        QDBusConnection other = QDBusConnection::connectToBus(otherBus.address(), u"other"_s);
        // The call is asynchronous and the wait for it runs the event loop. A blocking call would
        // itself freeze the window under test.
        QDBusPendingCallWatcher names(other.interface()->asyncCall(u"ListNames"_s));
        QTRY_VERIFY(names.isFinished());
        qtDBusAnswered = !names.isError();
        // Frees the connection's name, so the second run opens a new connection instead of getting
        // this one back.
        QDBusConnection::disconnectFromBus(u"other"_s);
    };
    // Where the daemon is stopped during the call, this also waits for that stop. Otherwise the
    // checks could run while the bus still answered.
    WhenReady whenWaiting(
        [&] {
            return progressIsUp(window) &&
                   window.dialog().statusLabel()->text() == u"正在交给下载代理…"_s &&
                   (!stopWhileTheCallWaits || stopOnceReceived.done());
        },
        [&] {
            checkTheWindow();
            // Without a cancel, the time-out ends the wait after the checks, and its own text
            // appears in the box.
            if (cancelled)
                cancel(window, u"button"_s);
        });
    window.clickAdd();

    QVERIFY(whenWaiting.done());
    QVERIFY(dialogBeforeAnyBox);
    QVERIFY(painted);
    QVERIFY(qtDBusAnswered);
    QFETCH(QString, box);
    QCOMPARE(window.messages.shown, QStringList{box});
    QTEST(window.form.label2()->text(), "label2");
    QVERIFY(!window.dialog().isVisible());
    QVERIFY(!window.wiring.isBusy());

    // The next Add, the daemon still stopped, waits as boundedly.
    painted = qtDBusAnswered = false;
    // Whether the dialog came before any box is not checked again, because the first run's box is
    // still in the record.
    WhenReady whenWaitingAgain([&] { return progressIsUp(window); },
                               [&] {
                                   checkTheWindow();
                                   // Cancels in every row, the time-out's row included, so the
                                   // second box is the same for all of them.
                                   cancel(window, u"button"_s);
                               });
    window.clickAdd();
    QVERIFY(whenWaitingAgain.done());
    QVERIFY(painted);
    QVERIFY(qtDBusAnswered);
    QCOMPARE(window.messages.shown.size(), 2);
    // Even where the first list had reached the agent, the second met a stopped daemon, so the box
    // says for certain that nothing was sent.
    QCOMPARE(window.messages.shown.constLast(), unreached());
    QCOMPARE(window.form.label2()->text(), u"未能添加下载：1个  错误：0个"_s);

    // Nothing the window gave up on arrives once the daemon goes on.
    rig.bus.resume();
    // Gives a message left waiting in a socket time to reach the agent, so that the count below
    // would show it.
    QTest::qWait(300);
    // The second run's list must not arrive in any row: the count stays 0, or 1 where the first
    // list went out before the stop.
    QCOMPARE(rig.receivedLists().size(), received);
}

PINDREL_PROGRAM_TEST_MAIN(TestRunningAdd)
