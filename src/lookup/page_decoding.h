// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArrayView>
#include <QString>

namespace lookup {

/// The text of a page body. The encoding comes from a byte-order mark, else
/// from the bytes when their well-formed multi-byte UTF-8 sequences outnumber
/// the ill-formed ones (UTF-8, a bad byte becoming U+FFFD), else from the
/// charset of `contentType` (a Content-Type header value), else from a
/// charset declared in the page's first 1024 bytes, else UTF-8 when the bytes
/// are valid UTF-8, else GB18030. A label no decoder knows is passed over, and
/// so is a UTF-8 label over bytes that are mostly not UTF-8.
QString decodePage(QByteArrayView body, QByteArrayView contentType);

} // namespace lookup
