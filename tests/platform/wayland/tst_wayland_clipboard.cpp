// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Paste through Qt's own clipboard on Wayland: the window in a weston of the
// test's own (its X11 back end, on the virtual display the test runs on,
// has a seat; the headless one has none), wl-copy holding the clipboard.

#include "fakes/inert_window.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

const QString oldText = u"旧文本：abcdefgh"_s;

/// wl-copy holding `data` on the clipboard until it is destroyed.
class WaylandOwner {
public:
    explicit WaylandOwner(const QByteArray &data) {
        // In the foreground, the process started is the one that answers.
        m_process.start(u"wl-copy"_s, {u"--foreground"_s});
        m_process.waitForStarted();
        m_process.write(data);
        m_process.closeWriteChannel();
    }
    ~WaylandOwner() {
        ::kill(pid_t(m_process.processId()), SIGCONT);
        m_process.kill();
        m_process.waitForFinished();
    }
    WaylandOwner(const WaylandOwner &) = delete;
    WaylandOwner &operator=(const WaylandOwner &) = delete;

    void stop() { ::kill(pid_t(m_process.processId()), SIGSTOP); }

private:
    QProcess m_process;
};

} // namespace

class TestWaylandClipboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pasteKeepsTheBoxWhenNoAnswerCame_data();
    void pasteKeepsTheBoxWhenNoAnswerCame();
};

void TestWaylandClipboard::pasteKeepsTheBoxWhenNoAnswerCame_data() {
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("text1");

    const QString chinese = u"分享 abcdefgh，谢谢！\n第二行 𠮷 ☃"_s;
    QTest::newRow("text") << chinese.toUtf8() << false << chinese;
    QTest::newRow("an empty text, at once") << QByteArray() << false << QString();
    QTest::newRow("an owner that does not answer") << chinese.toUtf8() << true << oldText;
}

void TestWaylandClipboard::pasteKeepsTheBoxWhenNoAnswerCame() {
    QFETCH(QByteArray, data);
    QFETCH(bool, stopped);
    QFETCH(QString, text1);

    InertWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    window.form.text1()->setPlainText(oldText);
    window.form.command2()->setEnabled(true);
    WaylandOwner owner(data);
    // The compositor offers the clipboard to the window that has the focus.
    QTRY_VERIFY_WITH_TIMEOUT(
        QGuiApplication::clipboard()->mimeData()->hasFormat(u"text/plain;charset=utf-8"_s), 10000);
    if (stopped)
        owner.stop();

    QElapsedTimer timer;
    timer.start();
    window.form.command3()->click();
    qInfo("Paste returned after %lld ms", timer.elapsed());

    QCOMPARE(window.form.text1()->toPlainText(), text1);
    QVERIFY(!window.form.command2()->isEnabled());
}

namespace {

// Starts a weston of the test's own on the X display the test runs on, and
// points the application at it.
bool startWeston(QProcess &weston, const QTemporaryDir &runtime) {
    const QString socket = u"pindrel-test"_s;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtime.path());
    weston.setProcessEnvironment(environment);
    weston.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    weston.start(u"weston"_s,
                 {u"--backend=x11-backend.so"_s, u"--socket="_s + socket, u"--no-config"_s,
                  u"--idle-time=0"_s, u"--width=640"_s, u"--height=480"_s});
    const QDeadlineTimer patience(20'000);
    while (!QFileInfo::exists(runtime.filePath(socket))) {
        if (patience.hasExpired() || weston.waitForFinished(50))
            return false;
    }
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("WAYLAND_DISPLAY", socket.toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "wayland");
    // Qt's window decorations bring in Mesa's EGL, whose start-up allocations
    // the leak check would count; the clipboard needs none of it.
    qputenv("QT_WAYLAND_DISABLE_WINDOWDECORATION", "1");
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir runtime;
    QProcess weston;
    if (!startWeston(weston, runtime)) {
        qCritical("weston did not start");
        return 1;
    }
    int failures = 0;
    {
        QApplication app(argc, argv);
        TestWaylandClipboard test;
        failures = QTest::qExec(&test, argc, argv);
    }
    weston.terminate();
    weston.waitForFinished();
    return failures;
}

#include "tst_wayland_clipboard.moc"
