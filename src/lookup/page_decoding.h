#pragma once

#include <QByteArrayView>
#include <QString>

namespace lookup {

/// The text of a page body. The encoding comes from a byte-order mark, else
/// the charset of `contentType` (a Content-Type header value), else a charset
/// declared in the page's first 1024 bytes, else UTF-8 when the bytes are
/// valid UTF-8, else GB18030. A label no decoder knows is passed over.
QString decodePage(QByteArrayView body, QByteArrayView contentType);

} // namespace lookup
