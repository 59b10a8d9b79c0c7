// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/http_response_reader.h"

#include "platform/network/compressed_body.h"
#include "platform/network/http_failures.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The status line and header fields together: far more than any real
// server sends, and bounded so that an endless head cannot take memory.
constexpr qint64 maxHeadSize = 4 * 1024 * 1024;

} // namespace

HttpResponseReader::HttpResponseReader(qint64 maxBodySize)
    : m_maxBodySize(maxBodySize) {}

HttpResponseReader::~HttpResponseReader() = default;

void HttpResponseReader::take(QByteArrayView bytes) {
    if (!running())
        return;
    m_received += bytes.size();
    // Read straight from the bytes given unless part of a line is waiting.
    const bool pending = !m_pending.isEmpty();
    if (pending)
        m_pending.append(bytes);
    m_input = pending ? QByteArrayView(m_pending) : bytes;
    while (running() && advance()) {
    }
    // Keep only what is not read yet: part of a line, or nothing.
    if (!running())
        m_pending.clear();
    else if (pending)
        m_pending.remove(0, m_at);
    else
        m_pending = available().toByteArray();
    m_scanned -= m_at;
    m_at = 0;
    m_input = {};
}

bool HttpResponseReader::advance() {
    switch (m_stage) {
    case Stage::Head:
        return readHead();
    case Stage::Length:
        return readLength();
    case Stage::UntilClose:
        return readUntilClose();
    case Stage::ChunkSize:
        return readChunkSize();
    case Stage::ChunkData:
        return readChunkData();
    case Stage::ChunkEnd:
        return readChunkEnd();
    case Stage::Trailers:
        return readTrailers();
    case Stage::Complete:
    case Stage::Failed:
        break;
    }
    return false;
}

QByteArrayView HttpResponseReader::available() const {
    return m_input.sliced(m_at);
}

// The next whole line, without its CR LF or LF; no value until it has come.
std::optional<QByteArrayView> HttpResponseReader::nextLine() {
    const qsizetype end = m_input.indexOf('\n', std::max(m_at, m_scanned));
    if (end < 0) {
        m_scanned = m_input.size();
        return std::nullopt;
    }
    QByteArrayView line = m_input.sliced(m_at, end - m_at);
    if (line.endsWith('\r'))
        line.chop(1);
    m_at = end + 1;
    m_scanned = m_at;
    return line;
}

bool HttpResponseReader::readHead() {
    const QByteArrayView rest = available();
    // Not even the start of a status line: no HTTP answer, whatever follows.
    constexpr QByteArrayView opening = "HTTP/";
    if (!m_statusRead && rest.size() >= opening.size() && !rest.startsWith(opening)) {
        fail(failureOver(HttpFailureKind::NotHttp, rest.first(opening.size())));
        return false;
    }
    const std::optional<QByteArrayView> line = nextHeadLine();
    if (!line)
        return false;
    if (!m_statusRead) {
        const std::optional<int> status = HttpHead::statusOf(*line);
        if (!status) {
            fail(failureOver(HttpFailureKind::NotHttp, *line));
            return false;
        }
        m_status = *status;
        m_statusRead = true;
        return true;
    }
    if (line->isEmpty())
        return endHead();
    m_head.addLine(*line);
    return true;
}

bool HttpResponseReader::endHead() {
    // An interim answer (100 Continue and the like): the real one follows.
    if (m_status >= 100 && m_status < 200 && m_status != 101) {
        m_statusRead = false;
        m_head.clear();
        return true;
    }
    m_headRead = true;
    return chooseCoding() && chooseFraming();
}

bool HttpResponseReader::chooseCoding() {
    const QList<QByteArray> codings = m_head.listMembers("content-encoding");
    if (codings.isEmpty())
        return true;
    const QByteArray &coding = codings.first();
    if (codings.size() == 1 && (coding == "gzip" || coding == "x-gzip"))
        m_decoder = std::make_unique<CompressedBody>(CompressedBody::Format::Gzip, m_maxBodySize);
    else if (codings.size() == 1 && coding == "deflate")
        m_decoder =
            std::make_unique<CompressedBody>(CompressedBody::Format::Deflate, m_maxBodySize);
    else
        fail(failureOver(HttpFailureKind::UnsupportedContentCoding, header("content-encoding")));
    return running();
}

// The next line of the head or the trailer, counted against their bound,
// whether it has come whole or only in part.
std::optional<QByteArrayView> HttpResponseReader::nextHeadLine() {
    const qsizetype start = m_at;
    const std::optional<QByteArrayView> line = nextLine();
    const qint64 size = line ? m_at - start : available().size();
    if (m_headSize + size > maxHeadSize) {
        fail(failureAt(HttpFailureKind::HeadTooLarge, maxHeadSize));
        return std::nullopt;
    }
    if (line)
        m_headSize += size;
    return line;
}

void HttpResponseReader::deliver(QByteArrayView bytes) {
    m_framed += bytes.size();
    if (m_framed > m_maxBodySize) {
        fail(failureAt(HttpFailureKind::TooLarge, m_maxBodySize));
        return;
    }
    if (m_decoder) {
        if (std::optional<HttpFailure> failure = m_decoder->take(bytes, m_body))
            fail(*failure);
        return;
    }
    m_body.append(bytes);
}

void HttpResponseReader::complete() {
    if (m_decoder) {
        if (std::optional<HttpFailure> failure = m_decoder->finish()) {
            fail(*failure);
            return;
        }
    }
    m_stage = Stage::Complete;
}

void HttpResponseReader::fail(HttpFailure failure) {
    m_failure = std::move(failure);
    m_stage = Stage::Failed;
    m_body.clear();
    m_decoder.reset();
}

void HttpResponseReader::endOfInput() {
    switch (m_stage) {
    case Stage::Head: {
        HttpFailure cut = httpFailure(HttpFailureKind::HeadCutShort);
        cut.received = m_received;
        fail(cut);
        break;
    }
    case Stage::Length: {
        HttpFailure cut = httpFailure(HttpFailureKind::BodyCutShort);
        cut.expected = m_framed + m_remaining;
        cut.received = m_framed;
        fail(cut);
        break;
    }
    case Stage::ChunkSize:
    case Stage::ChunkData:
    case Stage::ChunkEnd:
        fail(httpFailure(HttpFailureKind::UnfinishedChunks));
        break;
    case Stage::UntilClose:
    case Stage::Trailers:
        complete();
        break;
    case Stage::Complete:
    case Stage::Failed:
        break;
    }
}

QByteArray HttpResponseReader::header(QByteArrayView name) const {
    return m_head.value(name);
}

QByteArray HttpResponseReader::takeBody() {
    return m_body.take();
}

} // namespace platform
