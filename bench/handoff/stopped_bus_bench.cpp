// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Add on the real window while the session bus's daemon is stopped (SIGSTOP):
// prints when, counted from the click on 添加, the wait dialog showed, when
// the window painted again once the lookup was over, and when Add ended, with
// its box and result line.
//   pindrel_stopped_bus_bench [--resume-after S] [--cancel-after S] [--timeout S]
// --resume-after: the daemon goes on after S seconds (default 30), from a
// thread of its own, so that a frozen window cannot hold it up.
// --cancel-after: presses 取消 S seconds after the click (default: never).
// --timeout: the hand-off's bound (default the program's 25 s).

#include "main_window/app_setup.h"
#include "whole_flow/real_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

/// When a widget's paint events and its first show came, from one clock.
class Watch final : public QObject {
public:
    explicit Watch(const QElapsedTimer &clock)
        : m_clock(clock) {}
    qint64 shownAt = -1;
    QList<qint64> paints;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            paints.append(m_clock.elapsed());
        else if (event->type() == QEvent::Show && shownAt < 0)
            shownAt = m_clock.elapsed();
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer &m_clock;
};

QString figure(qint64 ms) {
    return ms < 0 ? u"never"_s : QString::number(ms / 1000.0, 'f', 3) + u" s"_s;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    main_window::startUp(app);
    QCommandLineParser parser;
    const QCommandLineOption resumeAfter(u"resume-after"_s, u"seconds"_s, u"s"_s, u"30"_s);
    const QCommandLineOption cancelAfter(u"cancel-after"_s, u"seconds"_s, u"s"_s);
    const QCommandLineOption timeout(u"timeout"_s, u"seconds"_s, u"s"_s, u"25"_s);
    parser.addOptions({resumeAfter, cancelAfter, timeout});
    parser.process(app);

    Rig rig;
    QString error;
    const auto bound = std::chrono::milliseconds(qint64(parser.value(timeout).toDouble() * 1000));
    if (!rig.start(testsupport::FakeAgentOptions{}, &error, bound)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    rig.server.serve("/file/abc1234", fixtures::FixtureReply::page(pages::named(u"a.txt"_s)));
    RealWindow &window = *rig.window;
    window.setCodes({u"abc1234"_s});
    QTest::qWait(200);

    QElapsedTimer clock;
    Watch label(clock);
    Watch dialog(clock);
    window.form.label2()->installEventFilter(&label);
    window.dialog().installEventFilter(&dialog);
    // From a second on, long after the lookup, the window is asked to paint
    // every 100 ms; a frozen one paints when it is free again.
    QTimer repaint;
    repaint.setInterval(100ms);
    QObject::connect(&repaint, &QTimer::timeout, &repaint, [&] {
        if (clock.elapsed() >= 1000)
            window.form.label2()->update();
    });
    QTimer cancel;
    cancel.setSingleShot(true);
    qint64 cancelledAt = -1;
    QObject::connect(&cancel, &QTimer::timeout, &cancel, [&] {
        cancelledAt = clock.elapsed();
        QTest::mouseClick(window.dialog().cancelButton(), Qt::LeftButton);
    });

    const qint64 daemon = rig.bus.pid();
    const auto resumeIn =
        std::chrono::milliseconds(qint64(parser.value(resumeAfter).toDouble() * 1000));
    rig.bus.pause();
    std::thread resumer([daemon, resumeIn] {
        std::this_thread::sleep_for(resumeIn);
        ::kill(pid_t(daemon), SIGCONT);
    });

    clock.start();
    repaint.start();
    if (parser.isSet(cancelAfter))
        cancel.start(
            std::chrono::milliseconds(qint64(parser.value(cancelAfter).toDouble() * 1000)));
    window.clickAdd();
    const qint64 endedAt = clock.elapsed();
    resumer.join();

    qint64 paintedAt = -1;
    for (qint64 at : label.paints) {
        if (at >= 1000) {
            paintedAt = at;
            break;
        }
    }
    std::printf("daemon stopped, resumed after %s\n", qPrintable(figure(resumeIn.count())));
    std::printf("wait dialog shown:            %s\n", qPrintable(figure(dialog.shownAt)));
    std::printf("first paint from 1 s on:      %s\n", qPrintable(figure(paintedAt)));
    if (cancelledAt >= 0)
        std::printf("取消 pressed:                 %s\n", qPrintable(figure(cancelledAt)));
    std::printf("Add ended:                    %s\n", qPrintable(figure(endedAt)));
    std::printf("box:    %s\n", qPrintable(window.messages.shown.join(u" / "_s)));
    std::printf("Label2: %s\n", qPrintable(window.form.label2()->text()));
    std::printf("lists the agent got: %d\n", int(rig.receivedLists().size()));
    return 0;
}
