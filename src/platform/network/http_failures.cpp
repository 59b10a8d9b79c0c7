#include "platform/network/http_failures.h"

using namespace Qt::StringLiterals;

namespace platform {

QString sizeText(qint64 bytes) {
    constexpr qint64 mebibyte = 1024 * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QString::number(bytes / mebibyte) + u" MiB"_s;
    return QString::number(bytes) + u" 字节"_s;
}

HttpFailure tooLarge(qint64 limit) {
    return httpFailure(HttpFailureKind::TooLarge,
                       u"页面超过 "_s + sizeText(limit) + u"，已放弃读取"_s);
}

} // namespace platform
