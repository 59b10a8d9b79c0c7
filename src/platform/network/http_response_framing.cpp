// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The body's framing: which one the head chose, and the reading of a body
// delimited by its Content-Length, by chunks or by the end of the connection.

#include "platform/network/http_failures.h"
#include "platform/network/http_response_reader.h"
#include "platform/network/http_syntax.h"

#include <algorithm>

namespace platform {

using namespace http_syntax;

namespace {

// A chunk-size line: the size, and perhaps extensions that are never read.
constexpr qsizetype maxChunkLine = 4096;
// Sixty bits: any length beyond it is no length a body can have.
constexpr qsizetype maxChunkDigits = 15;
// Digits of a Content-Length that still fit in a qint64.
constexpr qsizetype maxLengthDigits = 18;

} // namespace

bool HttpResponseReader::chooseFraming() {
    if (m_status < 200 || m_status == 204 || m_status == 304) {
        complete();
        return false;
    }
    const QList<QByteArray> transfer = m_head.listMembers("transfer-encoding");
    if (!transfer.isEmpty()) {
        if (transfer != QList<QByteArray>{"chunked"}) {
            fail(failureOver(HttpFailureKind::UnsupportedTransferCoding,
                             header("transfer-encoding")));
            return false;
        }
        m_stage = Stage::ChunkSize;
        return true;
    }
    const QByteArrayList announced = m_head.values("content-length");
    if (announced.isEmpty()) {
        m_stage = Stage::UntilClose;
        return true;
    }
    // Every length given, in one field or several, must be the same number.
    qint64 length = -1;
    for (const QByteArray &member : announced.join(',').split(',')) {
        const QByteArrayView digits = withoutLeadingZeros(trimmed(member));
        const bool valid =
            !digits.isEmpty() && allOf(digits, isDigit) && digits.size() <= maxLengthDigits;
        if (!valid || (length >= 0 && digits.toLongLong() != length)) {
            fail(failureOver(HttpFailureKind::InvalidContentLength, announced.join(", ")));
            return false;
        }
        length = digits.toLongLong();
    }
    if (length > m_maxBodySize) {
        fail(failureAt(HttpFailureKind::TooLarge, m_maxBodySize));
        return false;
    }
    m_remaining = length;
    m_stage = Stage::Length;
    if (length == 0)
        complete();
    return running();
}

bool HttpResponseReader::readLength() {
    if (available().isEmpty())
        return false;
    if (deliverRemaining())
        complete();
    return running();
}

bool HttpResponseReader::readUntilClose() {
    const QByteArrayView rest = available();
    m_at += rest.size();
    if (!rest.isEmpty())
        deliver(rest);
    return false;
}

bool HttpResponseReader::readChunkSize() {
    const std::optional<QByteArrayView> line = nextLine();
    const QByteArrayView text = line ? *line : available();
    if (text.size() > maxChunkLine) {
        fail(failureOver(HttpFailureKind::InvalidChunkSize, text));
        return false;
    }
    if (!line)
        return false;
    // The size, then perhaps ";" and extensions, which are not read.
    const qsizetype semicolon = line->indexOf(';');
    const QByteArrayView field = trimmed(semicolon < 0 ? *line : line->first(semicolon));
    const bool negative = field.startsWith('-');
    const QByteArrayView digits = negative ? field.sliced(1) : field;
    if (digits.isEmpty() || !allOf(digits, isHexDigit)) {
        fail(failureOver(HttpFailureKind::InvalidChunkSize, *line));
        return false;
    }
    if (negative) {
        fail(failureOver(HttpFailureKind::NegativeChunkSize, *line));
        return false;
    }
    const QByteArrayView significant = withoutLeadingZeros(digits);
    if (significant.size() > maxChunkDigits) {
        fail(failureOver(HttpFailureKind::OversizedChunkSize, *line));
        return false;
    }
    const qint64 size = significant.toLongLong(nullptr, 16);
    if (size == 0) {
        m_stage = Stage::Trailers;
        return true;
    }
    if (m_framed + size > m_maxBodySize) {
        fail(failureAt(HttpFailureKind::TooLarge, m_maxBodySize));
        return false;
    }
    m_remaining = size;
    m_stage = Stage::ChunkData;
    return true;
}

bool HttpResponseReader::readChunkData() {
    if (available().isEmpty())
        return false;
    if (deliverRemaining())
        m_stage = Stage::ChunkEnd;
    return running();
}

// Hands on what has come of the m_remaining bytes of a body or a chunk; true
// when the last of them is in and nothing failed.
bool HttpResponseReader::deliverRemaining() {
    const QByteArrayView rest = available();
    const qsizetype size = qsizetype(std::min<qint64>(rest.size(), m_remaining));
    deliver(rest.first(size));
    m_at += size;
    m_remaining -= size;
    return running() && m_remaining == 0;
}

bool HttpResponseReader::readChunkEnd() {
    const QByteArrayView rest = available();
    if (rest.isEmpty() || (rest.size() == 1 && rest[0] == '\r'))
        return false;
    const qsizetype end = rest.startsWith("\r\n") ? 2 : rest.startsWith('\n') ? 1 : 0;
    if (end == 0) {
        // What stands where the line should end, as much as it takes to tell.
        fail(failureOver(HttpFailureKind::BrokenChunk, rest.first(rest[0] == '\r' ? 2 : 1)));
        return false;
    }
    m_at += end;
    m_stage = Stage::ChunkSize;
    return true;
}

bool HttpResponseReader::readTrailers() {
    const std::optional<QByteArrayView> line = nextHeadLine();
    if (line && line->isEmpty())
        complete();
    return line && running();
}

} // namespace platform
