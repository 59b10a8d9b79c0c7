// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"
#include "platform/network/body_pieces.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

namespace platform {

/// Inflates a body sent with the gzip or deflate content coding, as it
/// arrives. Unlike a decoder that stops quietly where the bytes stop, it
/// tells a stream cut short or corrupt from a whole one, and it gives up on
/// a body that expands past the size limit or like a decompression bomb.
class CompressedBody {
public:
    enum class Format {
        /// "gzip": one or more gzip members.
        Gzip,
        /// "deflate": a zlib stream, or a raw deflate stream as some servers send.
        Deflate,
    };

    CompressedBody(Format format, qint64 maxOutput);
    ~CompressedBody();
    CompressedBody(const CompressedBody &) = delete;
    CompressedBody &operator=(const CompressedBody &) = delete;

    /// Inflates the next compressed bytes, appending what they give to `out`.
    /// A failure is final: nothing more is inflated.
    std::optional<HttpFailure> feed(QByteArrayView input, BodyPieces &out);
    /// The body has ended: a failure unless its stream ended too.
    std::optional<HttpFailure> finish() const;

private:
    struct Stream;

    std::optional<HttpFailure> inflateSome(QByteArrayView &input, BodyPieces &out);
    std::optional<HttpFailure> checkBounds() const;

    qint64 m_maxOutput;
    std::unique_ptr<Stream> m_stream;
    // A deflate body's first bytes, until there are enough to tell its kind.
    QByteArray m_opening;
    // Where each call of zlib puts what it inflates.
    QByteArray m_window;
    qint64 m_in = 0;
    qint64 m_out = 0;
    bool m_ended = false;
};

} // namespace platform
