// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/widgets/qt_clipboard.h"

#include "platform/x11/xcb_clipboard_owner.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <chrono>

namespace platform {
namespace {

// Everything Paste may wait for another program, however many requests the
// clipboard's owner makes it take.
constexpr std::chrono::milliseconds kReadBound{4000};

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

} // namespace

ClipboardText QtClipboard::text() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return ClipboardText::noAnswer();
    // Qt's X11 clipboard waits up to 5 s for each of its requests and turns a
    // file list into text, so another program's clipboard is asked directly.
    // The window's own clipboard stays with Qt: this thread would otherwise
    // wait on itself.
    if (QGuiApplication::platformName() == u"xcb" && !clipboard->ownsClipboard()) {
        if (const auto owner = XcbClipboardOwner::open(QDeadlineTimer(kReadBound))) {
            auto text = readSelectionText(*owner);
            return text ? ClipboardText::of(std::move(*text)) : ClipboardText::noAnswer();
        }
    }
    return ClipboardText::of(plainTextOf(clipboard->mimeData(QClipboard::Clipboard)));
}

} // namespace platform
