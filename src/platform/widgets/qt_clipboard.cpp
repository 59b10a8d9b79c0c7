// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/widgets/qt_clipboard.h"

#include "platform/local_wait.h"
#include "platform/utf8_size.h"
#include "platform/x11/xcb_clipboard_reader.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <chrono>
#include <optional>

using namespace std::chrono_literals;

namespace platform {
namespace {

// Everything Paste may wait for another program, however many requests the
// clipboard's owner makes it take.
constexpr std::chrono::milliseconds readBound = 4s;

// Only text is text: a file list or a picture gives empty text. (hasText()
// counts a file list as text.)
QString plainTextOf(const QMimeData *data) {
    if (data == nullptr)
        return QString();
    const QStringList formats = data->formats();
    const bool holdsText = std::any_of(formats.begin(), formats.end(), [](const QString &format) {
        return format.startsWith(u"text/plain");
    });
    return holdsText ? data->text() : QString();
}

// How long Qt's own read waits for an owner before it hands out no text as
// if there were none: 5 s for each request on X11, and on Wayland 1 s for
// each wait for the next bytes, a text being asked as UTF-8 and then as
// plain text (measured with Qt 6.4: 5.0 s and 2.0 s for a stopped owner).
// Elsewhere the clipboard is the process's own and answers at once.
std::chrono::milliseconds qtGiveUpTime() {
    const QString platform = QGuiApplication::platformName();
    if (platform == u"xcb")
        return 5s;
    if (platform.startsWith(u"wayland"))
        return 1s;
    return 0ms;
}

// Qt's read cannot tell an owner that did not answer from an empty
// clipboard; an empty text that came only when Qt gave up is no answer.
ClipboardText readThroughQt(QClipboard &clipboard) {
    QElapsedTimer elapsed;
    elapsed.start();
    QString text = plainTextOf(clipboard.mimeData(QClipboard::Clipboard));
    const auto giveUp = qtGiveUpTime();
    if (text.isEmpty() && giveUp > 0ms && elapsed.elapsed() >= giveUp.count() * 9 / 10)
        return ClipboardText::noAnswer();
    // Qt has read it all already; the box still takes no more than anywhere else.
    if (const qint64 size = utf8Size(text); size > maxClipboardBytes)
        return ClipboardText::tooLarge(size);
    return ClipboardText::of(std::move(text));
}

// Waits for the read in a local event loop: the window paints meanwhile.
ClipboardText readOverX11(XcbClipboardReader &reader) {
    LocalWait<ClipboardText> read;
    reader.read(QDeadlineTimer(readBound), maxClipboardBytes,
                [&](ClipboardText text) { read.end(std::move(text)); });
    if (const std::optional<ClipboardText> &text = read.wait())
        return *text;
    // The program quits meanwhile and pastes nothing; the read must not call
    // back into this frame once it has returned.
    reader.cancel();
    return ClipboardText::noAnswer();
}

} // namespace

QtClipboard::QtClipboard(X11Reader reader) {
    if (reader == X11Reader::Own)
        m_reader = XcbClipboardReader::ofApplication();
}

ClipboardText QtClipboard::text() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return ClipboardText::noAnswer();
    // Qt's X11 clipboard waits up to 5 s for each of its requests and turns a
    // file list into text, so another program's clipboard is asked directly.
    // The window's own copy stays with Qt, which holds it.
    if (m_reader != nullptr && !clipboard->ownsClipboard())
        return readOverX11(*m_reader);
    return readThroughQt(*clipboard);
}

} // namespace platform
