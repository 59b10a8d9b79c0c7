// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Compressed bodies for the tests of the inflater and of the client.

#include <QByteArray>

/// zlib's stream of `body` (qCompress adds a length of its own in front).
inline QByteArray zlibStream(const QByteArray &body) {
    return qCompress(body).sliced(4);
}

/// The same deflate data without the zlib header and checksum.
inline QByteArray rawDeflate(const QByteArray &body) {
    return zlibStream(body).sliced(2).chopped(4);
}
