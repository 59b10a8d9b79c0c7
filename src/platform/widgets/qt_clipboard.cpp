#include "platform/widgets/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

std::optional<QString> QtClipboard::text() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return std::nullopt;
    // QClipboard::text() decodes text/plain from whatever the owner offers,
    // UTF-8 and UTF-16 alike; a picture or a file list gives empty text.
    return clipboard->text(QClipboard::Clipboard);
}

} // namespace platform
