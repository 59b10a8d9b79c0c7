// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/compressed_body.h"

#include "platform/network/http_failures.h"

#include <QByteArray>

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace platform {

namespace {

constexpr qsizetype windowSize = 64 * 1024;
// Past this many bytes out, a body that expanded more than bombRatio times
// is taken for a decompression bomb, as Qt's own decoder takes it.
constexpr qint64 bombThreshold = 10 * 1024 * 1024;
constexpr qint64 bombRatio = 40;
// zlib's window bits: plus 32 reads a zlib or a gzip wrapper, negative none.
constexpr int wrappedStream = MAX_WBITS + 32;
constexpr int rawStream = -MAX_WBITS;

// Whether two bytes open a zlib stream: deflate method, and a header check
// that makes them a multiple of 31.
bool opensZlibStream(QByteArrayView first) {
    const auto cmf = std::uint8_t(first[0]);
    const auto flg = std::uint8_t(first[1]);
    return (cmf & 0x0f) == Z_DEFLATED && (cmf * 256 + flg) % 31 == 0;
}

// zlib's own words, when it has any, for what is wrong with the stream.
HttpFailure corrupt(const char *detail) {
    HttpFailure failure = httpFailure(HttpFailureKind::CorruptCompressedBody);
    if (detail != nullptr)
        failure.libraryMessage = QString::fromLatin1(detail);
    return failure;
}

} // namespace

struct CompressedBody::Stream {
    explicit Stream(int windowBits) { open = inflateInit2(&z, windowBits) == Z_OK; }
    ~Stream() {
        if (open)
            inflateEnd(&z);
    }
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;

    z_stream z{};
    bool open = false;
};

CompressedBody::CompressedBody(Format format, qint64 maxOutput)
    : m_maxOutput(maxOutput) {
    if (format == Format::Gzip)
        m_stream = std::make_unique<Stream>(wrappedStream);
}

CompressedBody::~CompressedBody() = default;

std::optional<HttpFailure> CompressedBody::feed(QByteArrayView input, BodyPieces &out) {
    QByteArray opening;
    if (!m_stream) {
        // A deflate body is told from a raw one by its first two bytes.
        m_opening += input;
        if (m_opening.size() < 2)
            return std::nullopt;
        m_stream = std::make_unique<Stream>(opensZlibStream(m_opening) ? wrappedStream : rawStream);
        opening = std::move(m_opening);
        input = opening;
    }
    if (!m_stream->open)
        // inflateInit2 fails only for want of memory, or for a zlib of
        // another version than the one built against.
        return httpFailure(HttpFailureKind::OutOfMemory);
    while (!input.isEmpty()) {
        if (auto failure = inflateSome(input, out))
            return failure;
    }
    return std::nullopt;
}

std::optional<HttpFailure> CompressedBody::inflateSome(QByteArrayView &input, BodyPieces &out) {
    z_stream &z = m_stream->z;
    if (m_ended) {
        // More after the end of a stream: gzip bodies may hold several
        // members; anything else fails as the next stream's header.
        inflateReset(&z);
        m_ended = false;
    }
    const auto offered = uInt(std::min<qsizetype>(input.size(), UINT_MAX));
    if (m_window.isEmpty())
        m_window.resize(windowSize);
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(input.data()));
    z.avail_in = offered;
    z.next_out = reinterpret_cast<Bytef *>(m_window.data());
    z.avail_out = uInt(m_window.size());
    const int status = inflate(&z, Z_NO_FLUSH);
    const qsizetype consumed = qsizetype(offered - z.avail_in);
    const qsizetype produced = m_window.size() - qsizetype(z.avail_out);
    input = input.sliced(consumed);
    m_in += consumed;
    out.append(QByteArrayView(m_window).first(produced));
    m_out += produced;
    switch (status) {
    case Z_STREAM_END:
        m_ended = true;
        break;
    case Z_OK:
        break;
    case Z_BUF_ERROR:
        // No progress: only when all input is taken and more must come.
        if (consumed == 0 && produced == 0)
            return corrupt(z.msg);
        break;
    case Z_NEED_DICT:
        return corrupt(zError(Z_NEED_DICT));
    case Z_MEM_ERROR:
        return httpFailure(HttpFailureKind::OutOfMemory);
    default:
        return corrupt(z.msg);
    }
    return checkBounds();
}

std::optional<HttpFailure> CompressedBody::checkBounds() const {
    if (m_out > m_maxOutput)
        return failureAt(HttpFailureKind::TooLarge, m_maxOutput);
    if (m_out > bombThreshold && m_out > bombRatio * m_in)
        return failureAt(HttpFailureKind::DecompressionBomb, bombRatio);
    return std::nullopt;
}

std::optional<HttpFailure> CompressedBody::finish() const {
    if (m_in == 0 && m_opening.isEmpty())
        return std::nullopt;
    if (!m_ended)
        return httpFailure(HttpFailureKind::CompressedBodyCutShort);
    return std::nullopt;
}

} // namespace platform
