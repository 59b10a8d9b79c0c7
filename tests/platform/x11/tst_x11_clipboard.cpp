// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Paste on the real window against real clipboard owners (xclip) on a
// virtual display.

#include "fakes/inert_window.h"
#include "platform/x11/xcb_session.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <csignal>

using namespace Qt::StringLiterals;

namespace {

const QString kOldText = u"旧文本：abcdefgh"_s;

// Which window holds the clipboard now; 0 for nobody.
std::uint32_t clipboardOwner() {
    const auto session = platform::XcbSession::connect(QDeadlineTimer(1000));
    return session ? session->clipboardOwner() : 0;
}

/// An xclip that holds the clipboard with `data` as `target` until it is
/// killed; stopped on request, as a hung program would be.
class ClipboardOwner {
public:
    ClipboardOwner(const QByteArray &target, const QByteArray &data) {
        const std::uint32_t before = clipboardOwner();
        // -quiet keeps it in the foreground, where it can be killed.
        m_xclip.start(u"xclip"_s, {u"-quiet"_s, u"-selection"_s, u"clipboard"_s, u"-t"_s,
                                   QString::fromLatin1(target), u"-i"_s});
        m_xclip.waitForStarted();
        m_xclip.write(data);
        m_xclip.closeWriteChannel();
        QTRY_VERIFY_WITH_TIMEOUT(clipboardOwner() != before && clipboardOwner() != 0, 10000);
    }
    ~ClipboardOwner() {
        m_xclip.kill();
        m_xclip.waitForFinished();
        // Its connection closed, the clipboard has no owner.
        QTRY_COMPARE_WITH_TIMEOUT(clipboardOwner(), 0u, 10000);
    }
    ClipboardOwner(const ClipboardOwner &) = delete;
    ClipboardOwner &operator=(const ClipboardOwner &) = delete;

    void stop() { ::kill(pid_t(m_xclip.processId()), SIGSTOP); }

private:
    QProcess m_xclip;
};

QByteArray pngPicture() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

struct Window : InertWindow {
    Window() {
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.text1()->setPlainText(kOldText);
        form.command2()->setEnabled(true);
    }
};

} // namespace

class TestX11Clipboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pasteTakesOnlyText_data();
    void pasteTakesOnlyText();
    void pasteOfTheWindowsOwnCopy();
};

void TestX11Clipboard::pasteTakesOnlyText_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("text1");

    const QString chinese = u"分享 abcdefgh，谢谢！\n第二行 𠮷 ☃"_s;
    // Larger than one request: the owner sends it in INCR pieces.
    const QString large = QString(u"下载码 abcdefgh 与说明。\n"_s).repeated(150'000);
    QTest::newRow("Chinese text") << "UTF8_STRING"_ba << chinese.toUtf8() << false << chinese;
    QTest::newRow("text in INCR pieces") << "UTF8_STRING"_ba << large.toUtf8() << false << large;
    QTest::newRow("STRING only") << "STRING"_ba
                                 << "caf\xe9 abcdefgh"_ba << false << u"café abcdefgh"_s;
    QTest::newRow("files only") << "text/uri-list"_ba
                                << "file:///tmp/a.txt\r\n"_ba << false << QString();
    QTest::newRow("picture only") << "image/png"_ba << pngPicture() << false << QString();
    QTest::newRow("nothing") << QByteArray() << QByteArray() << false << QString();
    QTest::newRow("an owner that does not answer")
        << "UTF8_STRING"_ba << chinese.toUtf8() << true << kOldText;
}

void TestX11Clipboard::pasteTakesOnlyText() {
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, data);
    QFETCH(bool, stopped);
    QFETCH(QString, text1);

    Window window;
    std::optional<ClipboardOwner> owner;
    if (!target.isEmpty())
        owner.emplace(target, data);
    if (stopped)
        owner->stop();

    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(window.form.command3(), Qt::LeftButton);
    qInfo("Paste returned after %lld ms", timer.elapsed());

    QCOMPARE(window.form.text1()->toPlainText(), text1);
    QVERIFY(!window.form.command2()->isEnabled());
    QCOMPARE(window.messages.shown, QStringList());
}

// Copied in the window itself: Qt holds the clipboard, and Paste must not
// wait for its own thread.
void TestX11Clipboard::pasteOfTheWindowsOwnCopy() {
    Window window;
    QGuiApplication::clipboard()->setText(u"自己复制的 abcdefgh"_s);
    QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
    QTest::mouseClick(window.form.command3(), Qt::LeftButton);
    QCOMPARE(window.form.text1()->toPlainText(), u"自己复制的 abcdefgh"_s);
    QVERIFY(!window.form.command2()->isEnabled());
    QGuiApplication::clipboard()->clear();
}

int main(int argc, char **argv) {
    // A real X11 clipboard: the display is the virtual one the test runs on.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestX11Clipboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11_clipboard.moc"
