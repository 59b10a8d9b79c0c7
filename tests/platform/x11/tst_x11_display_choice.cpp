// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Paste reads the clipboard of the display that Qt's -display names, whatever
// DISPLAY says: the program runs on the virtual display of xvfb-run, given as
// -display, while DISPLAY names a second server of the test's own.

#include "clipboard_owner.h"
#include "fakes/inert_window.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <csignal>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The display that the window is on, and the other one DISPLAY names.
QByteArray qtDisplay;
QByteArray otherDisplay;
QProcess *otherServer = nullptr;

// Stops the other server for as long as it lives, as a hung server stops.
class StoppedServer {
public:
    explicit StoppedServer(bool stop)
        : m_stopped(stop) {
        if (m_stopped)
            ::kill(pid_t(otherServer->processId()), SIGSTOP);
    }
    ~StoppedServer() {
        if (m_stopped)
            ::kill(pid_t(otherServer->processId()), SIGCONT);
    }
    StoppedServer(const StoppedServer &) = delete;
    StoppedServer &operator=(const StoppedServer &) = delete;

private:
    bool m_stopped;
};

} // namespace

class TestX11DisplayChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pasteReadsQtsDisplay_data();
    void pasteReadsQtsDisplay();
};

void TestX11DisplayChoice::pasteReadsQtsDisplay_data() {
    QTest::addColumn<bool>("otherHung");

    QTest::newRow("DISPLAY names another server") << false;
    QTest::newRow("the server DISPLAY names is hung") << true;
}

void TestX11DisplayChoice::pasteReadsQtsDisplay() {
    QFETCH(bool, otherHung);

    const QString ours = u"本机显示的文字 abcdefgh"_s;
    ClipboardOwner here(ClipboardOwner::xclip("UTF8_STRING"), ours.toUtf8(), qtDisplay);
    ClipboardOwner there(ClipboardOwner::xclip("UTF8_STRING"), "text of the other display",
                         otherDisplay);
    QVERIFY2(here.holdsClipboard(), here.errors().constData());
    QVERIFY2(there.holdsClipboard(), there.errors().constData());
    InertWindow window;
    QVERIFY(QTest::qWaitForWindowExposed(&window.form));
    const StoppedServer hung(otherHung);

    window.form.command3()->click();

    QCOMPARE(window.form.text1()->toPlainText(), ours);
}

int main(int argc, char **argv) {
    // A second server, its number chosen by itself and written on its output.
    // It must not reset when its last client leaves: a client connecting
    // meanwhile, as each owner's check does, would be refused.
    QProcess server;
    server.start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"320x240x24"_s,
                             u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    if (!server.waitForReadyRead(20'000)) {
        qCritical("the second X server did not start");
        return 1;
    }
    otherServer = &server;
    otherDisplay = ':' + server.readLine().trimmed();
    qtDisplay = qgetenv("DISPLAY");
    qputenv("DISPLAY", otherDisplay);
    qputenv("QT_QPA_PLATFORM", "xcb");

    std::vector<char *> arguments(argv, argv + argc);
    QByteArray displayOption = "-display";
    arguments.insert(arguments.begin() + 1, {displayOption.data(), qtDisplay.data()});
    int count = int(arguments.size());
    int failures = 0;
    {
        QApplication app(count, arguments.data());
        TestX11DisplayChoice test;
        failures = QTest::qExec(&test, count, arguments.data());
    }
    server.terminate();
    server.waitForFinished();
    return failures;
}

#include "tst_x11_display_choice.moc"
