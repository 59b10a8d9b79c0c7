// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Paste on the real window against real clipboard owners on a virtual
// display: xclip, and owners of the tests' own that misbehave on purpose.

#include "clipboard_owner.h"
#include "fakes/inert_window.h"
#include "platform/local_wait.h"
#include "platform/x11/xcb_clipboard_reader.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

using namespace Qt::StringLiterals;
using platform::ClipboardText;
using platform::QtClipboard;

Q_DECLARE_METATYPE(platform::ClipboardText::Outcome)

namespace {

const QString oldText = u"旧文本：abcdefgh"_s;
const QString chineseText = u"分享 abcdefgh，谢谢！\n第二行 𠮷 ☃"_s;

QByteArray pngPicture() {
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

// Larger than one request: owners send it in INCR pieces.
QString largeText() {
    return QString(u"下载码 abcdefgh 与说明。\n"_s).repeated(150'000);
}

struct Window : InertWindow {
    explicit Window(QtClipboard::X11Reader reader = QtClipboard::X11Reader::Own)
        : InertWindow(reader) {
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.text1()->setPlainText(oldText);
        form.command2()->setEnabled(true);
    }

    void paste() {
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(form.command3(), Qt::LeftButton);
        qInfo("Paste returned after %lld ms", timer.elapsed());
    }
};

// Counts the window's paint events while it is alive.
class PaintCounter final : public QObject {
public:
    explicit PaintCounter(QWidget &window)
        : m_window(window) {
        qApp->installEventFilter(this);
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget *>(watched)->window() == &m_window)
            ++paints;
        return false;
    }

private:
    QWidget &m_window;
};

// Reads with the application's reader, waiting for the result.
ClipboardText readDirectly(int deadlineMs, qint64 maxBytes) {
    platform::LocalWait<ClipboardText> read;
    platform::XcbClipboardReader::ofApplication()->read(
        QDeadlineTimer(deadlineMs), maxBytes,
        [&](ClipboardText result) { read.end(std::move(result)); });
    return *read.wait();
}

// After the application was told to quit, no event loop runs until the
// application's own has run once more.
void letEventLoopsRunAgain() {
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

} // namespace

class TestX11Clipboard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void pasteTakesOnlyText_data();
    void pasteTakesOnlyText();
    void pasteOfTheWindowsOwnCopy();
    void theWindowPaintsWhileTheOwnerSends();
    void aStoppedOwnerLivesOnAndKeepsTheClipboard_data();
    void aStoppedOwnerLivesOnAndKeepsTheClipboard();
    void aReadStopsAtItsBound_data();
    void aReadStopsAtItsBound();
    void aCancelledReadCallsNoOneBack();
    void quittingDuringPasteLeavesNoReadBehind();
    void qtsPathKeepsTheBoxWhenNoAnswerCame_data();
    void qtsPathKeepsTheBoxWhenNoAnswerCame();
};

void TestX11Clipboard::pasteTakesOnlyText_data() {
    QTest::addColumn<QStringList>("owner");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("text1");
    QTest::addColumn<QStringList>("boxes");

    const auto xclip = &ClipboardOwner::xclip;
    const auto scripted = &ClipboardOwner::scripted;
    const QByteArray latin1 = "caf\xe9 abcdefgh"_ba;
    const QStringList none;
    QTest::newRow("Chinese text") << xclip("UTF8_STRING") << chineseText.toUtf8() << false
                                  << chineseText << none;
    QTest::newRow("text in INCR pieces")
        << xclip("UTF8_STRING") << largeText().toUtf8() << false << largeText() << none;
    QTest::newRow("STRING only") << xclip("STRING") << latin1 << false << u"café abcdefgh"_s
                                 << none;
    QTest::newRow("files only") << xclip("text/uri-list") << "file:///tmp/a.txt\r\n"_ba << false
                                << QString() << none;
    QTest::newRow("picture only") << xclip("image/png") << pngPicture() << false << QString()
                                  << none;
    QTest::newRow("nothing") << QStringList() << QByteArray() << false << QString() << none;
    QTest::newRow("an owner that does not answer")
        << xclip("UTF8_STRING") << chineseText.toUtf8() << true << oldText << none;
    QTest::newRow("INCR pieces that cut characters")
        << scripted({u"--incr=4093"_s}) << largeText().first(20'000).toUtf8() << false
        << largeText().first(20'000) << none;
    QTest::newRow("a STRING answer to a UTF8_STRING request")
        << scripted({u"--type=STRING"_s}) << latin1 << false << u"café abcdefgh"_s << none;
    QTest::newRow("atoms for text") << scripted({u"--type=ATOM"_s, u"--format=32"_s})
                                    << chineseText.toUtf8() << false << QString() << none;
    QTest::newRow("text in 16-bit units")
        << scripted({u"--format=16"_s}) << chineseText.toUtf8() << false << QString() << none;
    QTest::newRow("an owner that ignores TARGETS")
        << scripted({u"--ignore-targets"_s}) << chineseText.toUtf8() << false << chineseText
        << none;
    QTest::newRow("an owner that refuses TARGETS and has STRING only")
        << scripted({u"--refuse-targets"_s, u"--offer=STRING"_s, u"--type=STRING"_s}) << latin1
        << false << u"café abcdefgh"_s << none;
    QTest::newRow("4 M targets, the text past the first 4,096")
        << scripted({u"--targets-count=4000000"_s}) << chineseText.toUtf8() << false << chineseText
        << none;
    QTest::newRow("INCR that announces more than 256 MiB")
        << scripted({u"--incr=4096"_s, u"--announce=300000000"_s}) << chineseText.toUtf8() << false
        << oldText
        << QStringList{u"提示|剪贴板中的文字有 300000000 字节，超过 256 MiB，未粘贴；"
                       u"输入框里的文字保持不变。"_s};
}

void TestX11Clipboard::pasteTakesOnlyText() {
    QFETCH(QStringList, owner);
    QFETCH(QByteArray, data);
    QFETCH(bool, stopped);
    QFETCH(QString, text1);
    QFETCH(QStringList, boxes);

    Window window;
    std::optional<ClipboardOwner> holder;
    if (!owner.isEmpty()) {
        holder.emplace(owner, data);
        QVERIFY(holder->holdsClipboard());
    }
    if (stopped)
        holder->stop();

    window.paste();

    QCOMPARE(window.form.text1()->toPlainText(), text1);
    QVERIFY(!window.form.command2()->isEnabled());
    QCOMPARE(window.messages.shown, boxes);
}

// Copied in the window itself: Qt holds the clipboard and gives it at once.
void TestX11Clipboard::pasteOfTheWindowsOwnCopy() {
    Window window;
    QGuiApplication::clipboard()->setText(u"自己复制的 abcdefgh"_s);
    QVERIFY(QGuiApplication::clipboard()->ownsClipboard());
    window.paste();
    QCOMPARE(window.form.text1()->toPlainText(), u"自己复制的 abcdefgh"_s);
    QVERIFY(!window.form.command2()->isEnabled());
    QGuiApplication::clipboard()->clear();
}

// Paste waits for a slow owner in an event loop: the window repaints.
void TestX11Clipboard::theWindowPaintsWhileTheOwnerSends() {
    Window window;
    const QString text = largeText().first(40'000);
    ClipboardOwner owner(ClipboardOwner::scripted({u"--incr=2048"_s, u"--piece-delay=0.02"_s}),
                         text.toUtf8());
    QTimer repaint;
    QObject::connect(&repaint, &QTimer::timeout, window.form.label2(),
                     qOverload<>(&QWidget::update));
    repaint.start(30);
    PaintCounter counter(window.form);

    window.paste();

    QCOMPARE(window.form.text1()->toPlainText(), text);
    QVERIFY2(counter.paints > 0, "the window did not paint while Paste waited");
}

void TestX11Clipboard::aStoppedOwnerLivesOnAndKeepsTheClipboard_data() {
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("text");

    QTest::newRow("xclip") << ClipboardOwner::xclip("UTF8_STRING") << chineseText;
    // Resumed, it sends the text that no read waits for any more in pieces.
    QTest::newRow("xclip with text in INCR pieces")
        << ClipboardOwner::xclip("UTF8_STRING") << largeText();
    QTest::newRow("an owner answering TARGETS late")
        << ClipboardOwner::scripted({u"--targets-delay=1"_s}) << chineseText;
}

// Paste gives up on an owner stopped as a hung program stops. Resumed later,
// the owner answers requests that nobody waits for: it must live on, keep the
// clipboard and give its text to the next Paste.
void TestX11Clipboard::aStoppedOwnerLivesOnAndKeepsTheClipboard() {
    QFETCH(QStringList, command);
    QFETCH(QString, text);

    Window window;
    ClipboardOwner owner(command, text.toUtf8());
    QVERIFY(owner.holdsClipboard());
    owner.stop();
    window.paste();
    QCOMPARE(window.form.text1()->toPlainText(), oldText);

    owner.resume();
    QTest::qWait(1500);
    QVERIFY2(owner.isRunning(), owner.errors().constData());
    QCOMPARE(clipboardOwner(), owner.window());
    window.paste();
    QCOMPARE(window.form.text1()->toPlainText(), text);
}

void TestX11Clipboard::aReadStopsAtItsBound_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<ClipboardText::Outcome>("outcome");
    QTest::addColumn<qint64>("size");

    const qint64 bound = 1 << 20;
    const auto text = ClipboardText::Outcome::Text, tooLarge = ClipboardText::Outcome::TooLarge;
    QTest::newRow("exactly the bound") << QStringList() << QByteArray(bound, 'a') << text << -1ll;
    QTest::newRow("one value past the bound")
        << QStringList() << QByteArray(bound + 1, 'a') << tooLarge << bound + 1;
    QTest::newRow("INCR pieces past the bound")
        << QStringList{u"--incr=65536"_s, u"--announce=1000"_s} << QByteArray(2 * bound, 'a')
        << tooLarge << -1ll;
    QTest::newRow("INCR without end")
        << QStringList{u"--incr=65536"_s, u"--endless"_s} << "abcdefgh "_ba << tooLarge << -1ll;
    QTest::newRow("INCR that announces more than the bound")
        << QStringList{u"--incr=4096"_s, u"--announce=5000000"_s} << "abcdefgh"_ba << tooLarge
        << 5'000'000ll;
}

// A read takes no more than its bound, whatever the owner sends, and the
// owner lives on.
void TestX11Clipboard::aReadStopsAtItsBound() {
    QFETCH(QStringList, options);
    QFETCH(QByteArray, data);
    QFETCH(ClipboardText::Outcome, outcome);
    QFETCH(qint64, size);

    ClipboardOwner owner(ClipboardOwner::scripted(options), data);
    QVERIFY(owner.holdsClipboard());
    QVERIFY(platform::XcbClipboardReader::ofApplication() != nullptr);
    const ClipboardText read = readDirectly(4000, 1 << 20);

    QCOMPARE(read.outcome, outcome);
    QCOMPARE(read.size, size);
    if (outcome == ClipboardText::Outcome::Text)
        QCOMPARE(read.text, QString::fromLatin1(data));
    QTest::qWait(200);
    QVERIFY(owner.isRunning());
}

// A caller that stops waiting (the program quits during Paste) cancels its
// read: nothing calls it back, not even at the deadline, and the next read
// need not wait for that deadline.
void TestX11Clipboard::aCancelledReadCallsNoOneBack() {
    ClipboardOwner owner(ClipboardOwner::xclip("UTF8_STRING"), chineseText.toUtf8());
    QVERIFY(owner.holdsClipboard());
    owner.stop();
    auto *reader = platform::XcbClipboardReader::ofApplication();
    QVERIFY(reader != nullptr);
    int calls = 0;
    reader->read(QDeadlineTimer(500), platform::maxClipboardBytes,
                 [&calls](const ClipboardText &) { ++calls; });
    QTest::qWait(50);
    reader->cancel();
    owner.resume();

    const ClipboardText next = readDirectly(4000, platform::maxClipboardBytes);
    QCOMPARE(next.outcome, ClipboardText::Outcome::Text);
    QCOMPARE(next.text, chineseText);
    // Past the cancelled read's deadline; its owner has answered it late.
    QTest::qWait(700);
    QCOMPARE(calls, 0);
}

// The program quits while Paste waits for a hung owner, which answers once
// the wait is left: Paste keeps the box's text, and its read is over, so
// the late answer calls nothing back and the next Paste reads the text.
void TestX11Clipboard::quittingDuringPasteLeavesNoReadBehind() {
    Window window;
    ClipboardOwner owner(ClipboardOwner::xclip("UTF8_STRING"), chineseText.toUtf8());
    QVERIFY(owner.holdsClipboard());
    owner.stop();
    // As the program's quit does: every event loop ends.
    QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(0); });
    window.paste();
    QCOMPARE(window.form.text1()->toPlainText(), oldText);
    letEventLoopsRunAgain();

    owner.resume();
    window.paste();
    QCOMPARE(window.form.text1()->toPlainText(), chineseText);
    QTest::qWait(200);
    QVERIFY2(owner.isRunning(), owner.errors().constData());
}

void TestX11Clipboard::qtsPathKeepsTheBoxWhenNoAnswerCame_data() {
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("stopped");
    QTest::addColumn<QString>("text1");

    QTest::newRow("text") << true << false << chineseText;
    QTest::newRow("an empty clipboard, at once") << false << false << QString();
    QTest::newRow("an owner that does not answer") << true << true << oldText;
}

// Qt's own read, as on other platforms: what ran into its time-out is no
// answer, not an empty clipboard.
void TestX11Clipboard::qtsPathKeepsTheBoxWhenNoAnswerCame() {
    QFETCH(bool, owned);
    QFETCH(bool, stopped);
    QFETCH(QString, text1);

    Window window(QtClipboard::X11Reader::Qt);
    std::optional<ClipboardOwner> owner;
    if (owned)
        owner.emplace(ClipboardOwner::xclip("UTF8_STRING"), chineseText.toUtf8());
    if (stopped)
        owner->stop();

    window.paste();

    QCOMPARE(window.form.text1()->toPlainText(), text1);
    QVERIFY(!window.form.command2()->isEnabled());
}

int main(int argc, char **argv) {
    // A real X11 clipboard: the display is the virtual one the test runs on.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestX11Clipboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11_clipboard.moc"
