// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"
#include "platform/network/body_pieces.h"
#include "platform/network/http_head.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>
#include <optional>

namespace platform {

class CompressedBody;

/// Reads one HTTP/1.1 answer from the bytes of its connection, as they come:
/// the status line and header fields, then the body as its framing delimits
/// it (Content-Length, the chunked transfer coding, or the end of the
/// connection), freed of its gzip or deflate coding. Each way in which the
/// bytes break the framing or the coding ends in a failure of its own kind,
/// so that nothing that arrived broken reads as a page. The head and the body
/// are bounded in size.
class HttpResponseReader {
public:
    explicit HttpResponseReader(qint64 maxBodySize);
    ~HttpResponseReader();
    HttpResponseReader(const HttpResponseReader &) = delete;
    HttpResponseReader &operator=(const HttpResponseReader &) = delete;

    /// Takes the next bytes of the connection. Does nothing once the answer is
    /// complete or has failed.
    void take(QByteArrayView bytes);
    /// The server closed the connection: a body delimited by the close ends
    /// here; any other answer that is not complete fails.
    void endOfInput();

    /// Whether the final status line and header fields have been read.
    bool headRead() const { return m_headRead; }
    /// Whether the whole answer has been read.
    bool isComplete() const { return m_stage == Stage::Complete; }
    /// Why the answer is broken; no value while it is not.
    const std::optional<HttpFailure> &failure() const { return m_failure; }

    int status() const { return m_status; }
    /// The value of the first header field of that name, compared without
    /// letter case; empty when there is none.
    QByteArray header(QByteArrayView name) const;
    /// The whole body, once complete.
    QByteArray takeBody();

private:
    enum class Stage {
        Head,
        Length,
        UntilClose,
        ChunkSize,
        ChunkData,
        ChunkEnd,
        Trailers,
        Complete,
        Failed,
    };

    bool advance();
    bool readHead();
    bool endHead();
    std::optional<QByteArrayView> nextLine();
    std::optional<QByteArrayView> nextHeadLine();
    QByteArrayView available() const;
    bool chooseCoding();

    // The body's framing, in http_response_framing.cpp.
    bool chooseFraming();
    bool readLength();
    bool readUntilClose();
    bool readChunkSize();
    bool readChunkData();
    bool deliverRemaining();
    bool readChunkEnd();
    bool readTrailers();

    void deliver(QByteArrayView bytes);
    void complete();
    void fail(HttpFailure failure);
    bool running() const { return m_stage != Stage::Complete && m_stage != Stage::Failed; }

    qint64 m_maxBodySize;
    Stage m_stage = Stage::Head;
    std::optional<HttpFailure> m_failure;

    // What is being read, from m_at on: the bytes just taken, or those after
    // part of a line that came before them (kept in m_pending). m_scanned is
    // how far the search for the end of the current line has got.
    QByteArrayView m_input;
    QByteArray m_pending;
    qsizetype m_at = 0;
    qsizetype m_scanned = 0;
    qint64 m_received = 0;
    qint64 m_headSize = 0;

    bool m_statusRead = false;
    bool m_headRead = false;
    int m_status = 0;
    HttpHead m_head;

    // What is left of the announced length or of the current chunk.
    qint64 m_remaining = 0;
    qint64 m_framed = 0;
    std::unique_ptr<CompressedBody> m_decoder;
    BodyPieces m_body;
};

} // namespace platform
