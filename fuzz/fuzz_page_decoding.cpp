// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Page decoding on arbitrary bytes and headers: it never fails; bytes that
// are UTF-8 with at least one multi-byte character come out as UTF-8 whatever
// a label says; and a page without a label or byte-order mark comes out as
// UTF-8 or as GB18030 reads it.
#include "fuzz_text.h"
#include "lookup/page_decoding.h"

#include <QStringDecoder>

#include <algorithm>

namespace {

QString decoded(const char *encoding, const QByteArray &bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first byte tells how many of the following bytes make the header.
    const qsizetype headerSize =
        bytes.isEmpty() ? 0 : std::min<qsizetype>(std::uint8_t(bytes[0]) % 64, bytes.size() - 1);
    const QByteArray header = bytes.mid(1, headerSize);
    const QByteArray body = bytes.mid(1 + headerSize);

    const QString page = lookup::decodePage(body, header);

    const QString asUtf8 = decoded("UTF-8", body);
    const bool multiByte =
        std::any_of(body.begin(), body.end(), [](char c) { return std::uint8_t(c) >= 0x80; });
    if (QByteArrayView(body).isValidUtf8() && multiByte && page != asUtf8)
        fuzzFailure("UTF-8 bytes decoded as something else");

    const bool labelled =
        header.toLower().contains("charset") ||
        body.first(std::min<qsizetype>(body.size(), 1024)).toLower().contains("charset") ||
        QStringConverter::encodingForData(body).has_value();
    if (!labelled && page != asUtf8 && page != decoded("GB18030", body))
        fuzzFailure("an unlabelled page decoded by neither UTF-8 nor GB18030");
    return 0;
}
