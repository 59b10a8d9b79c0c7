#include "platform/widgets/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace platform {
namespace {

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

std::optional<QString> QtClipboard::text() {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return std::nullopt;
    return plainTextOf(clipboard->mimeData(QClipboard::Clipboard));
}

} // namespace platform
