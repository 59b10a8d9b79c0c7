// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Takes the documentation's pictures of a running and a finished Add, and of
// the boxes that tell what went wrong, on a real display (scripts/screenshot
// runs it under Xvfb):
//   pindrel_whole_flow_screenshots <run> <output.png>
// where run is progress, failures, box-bomb, box-agent-absent,
// box-agent-wait or box-agent-stopped.

#include "main_window/app_setup.h"
#include "real_window.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;

namespace {

const QStringList codes{u"abc1234"_s, u"bcd5678"_s,    u"cde9012"_s,   u"dab3456"_s,
                        u"eab7890"_s, u"t1abcdef01"_s, u"f2a0b1c2d"_s, u"t3fedcba98"_s};

bool save(const QRect &area, const QString &output) {
    QTest::qWait(300); // let the last changes paint
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                      area.width(), area.height());
    return shot.save(output);
}

// The windows as they draw themselves, each at its place on the screen, the
// space between them left transparent.
bool saveDrawn(const QList<QWidget *> &windows, const QString &output) {
    QTest::qWait(300); // let the last changes paint
    QRect area;
    for (const QWidget *window : windows)
        area |= window->frameGeometry();
    QPixmap shot(area.size());
    shot.fill(Qt::transparent);
    QPainter painter(&shot);
    for (QWidget *window : windows)
        painter.drawPixmap(window->frameGeometry().topLeft() - area.topLeft(), window->grab());
    painter.end();
    return shot.save(output);
}

// Saves the window with `dialog` moved below it, so that neither hides a line
// of the other.
bool saveBelow(RealWindow &window, QWidget *dialog, const QString &output) {
    const QRect form = window.form.frameGeometry();
    dialog->move(form.x() + (form.width() - dialog->frameGeometry().width()) / 2,
                 form.bottom() + 9);
    return saveDrawn({&window.form, dialog}, output);
}

// A batch stalled at its fourth code, with the dialog up.
bool progress(Rig &rig, const QString &output) {
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const QByteArray path = "/file/" + codes.at(i).toUtf8();
        rig.server.serve(path, i == 3 ? FixtureReply::silent()
                                      : FixtureReply::page(pages::named(codes.at(i) + u".mkv"_s)));
    }
    RealWindow &window = *rig.window;
    window.setCodes(codes);
    bool saved = false;
    WhenReady whenUp([&] { return progressIsUp(window); },
                     [&] {
                         const QRect area =
                             window.form.frameGeometry().united(window.dialog().frameGeometry());
                         saved = save(area, output);
                         window.dialog().cancelButton()->click();
                     });
    window.clickAdd();
    return saved;
}

// The window after a batch in which half the codes failed.
bool failures(Rig &rig, const QString &output) {
    const QList<QByteArray> bodies{
        pages::named(u"第01集.mkv"_s),
        pages::banned(),
        u"<p>分享已到期</p>"_s.toUtf8(),
        pages::named(u"第02集.mkv"_s),
        u"<p>文件拥有者未分享该文件</p>"_s.toUtf8(),
        pages::named(u"字幕.zip"_s),
        pages::banned(),
        pages::named(u"说明.txt"_s),
    };
    for (qsizetype i = 0; i < codes.size(); ++i)
        rig.server.serve("/file/" + codes.at(i).toUtf8(), FixtureReply::page(bodies.at(i)));
    RealWindow &window = *rig.window;
    window.setCodes(codes);
    window.clickAdd();
    window.form.text3()->verticalScrollBar()->setValue(0);
    return save(window.form.frameGeometry(), output);
}

QMessageBox *openBox() {
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

// Saves the window with the box of a run of Add, then closes the box, so
// that the run ends.
bool boxOver(RealWindow &window, const QString &output) {
    window.messages.showBoxes = true;
    bool saved = false;
    WhenReady whenBox([] { return openBox() != nullptr; },
                      [&] {
                          QMessageBox *box = openBox();
                          saved = saveBelow(window, box, output);
                          box->button(QMessageBox::Ok)->click();
                      });
    window.clickAdd();
    return saved;
}

// One code whose page is a decompression bomb.
bool bomb(Rig &rig, const QString &output) {
    rig.server.serve("/file/abc1234", FixtureReply::gzipBomb(256 * 1024 * 1024));
    rig.window->setCodes({u"abc1234"_s});
    return boxOver(*rig.window, output);
}

// One code that resolves, and no agent on the bus.
bool agentAbsent(Rig &rig, const QString &output) {
    rig.server.serve("/file/abc1234", FixtureReply::page(pages::named(u"第01集.mkv"_s)));
    rig.window->setCodes({u"abc1234"_s});
    return boxOver(*rig.window, output);
}

// An agent that never answers: the dialog during the wait, or the box after
// "取消" ended it.
bool agentWait(Rig &rig, const QString &output, bool stopped) {
    rig.server.serve("/file/abc1234", FixtureReply::page(pages::named(u"第01集.mkv"_s)));
    RealWindow &window = *rig.window;
    window.setCodes({u"abc1234"_s});
    bool saved = false;
    WhenReady whenWaiting([&] { return progressIsUp(window) && !rig.receivedLists().isEmpty(); },
                          [&] {
                              if (!stopped)
                                  saved = saveBelow(window, &window.dialog(), output);
                              window.dialog().cancelButton()->click();
                          });
    if (!stopped) {
        window.clickAdd();
        return saved;
    }
    return boxOver(window, output);
}

// The agent the run needs: none, one that never answers, or one that takes the list.
std::optional<testsupport::FakeAgentOptions> agentFor(const QString &run) {
    if (run == u"box-agent-absent")
        return std::nullopt;
    testsupport::FakeAgentOptions agent;
    if (run == u"box-agent-wait" || run == u"box-agent-stopped")
        agent.mode = testsupport::FakeAgentOptions::Mode::Silent;
    return agent;
}

bool take(Rig &rig, const QString &run, const QString &output) {
    if (run == u"progress")
        return progress(rig, output);
    if (run == u"failures")
        return failures(rig, output);
    if (run == u"box-bomb")
        return bomb(rig, output);
    if (run == u"box-agent-absent")
        return agentAbsent(rig, output);
    if (run == u"box-agent-wait" || run == u"box-agent-stopped")
        return agentWait(rig, output, run == u"box-agent-stopped");
    return false;
}

} // namespace

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    main_window::startUp(app);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: pindrel_whole_flow_screenshots <run> <output.png>\n", stderr);
        return 2;
    }
    Rig rig;
    QString error;
    const QString run = arguments.at(1);
    if (!rig.start(agentFor(run), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!QTest::qWaitForWindowExposed(&rig.window->form)) {
        std::fputs("the window did not appear\n", stderr);
        return 1;
    }
    const bool saved = take(rig, run, arguments.at(2));
    if (!saved)
        std::fputs("no picture was taken\n", stderr);
    return saved ? 0 : 1;
}
