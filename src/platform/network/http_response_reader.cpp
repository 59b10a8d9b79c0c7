#include "platform/network/http_response_reader.h"

#include "platform/network/compressed_body.h"
#include "platform/network/http_failures.h"

#include <algorithm>

namespace platform {

namespace {

// The status line and header fields together: far more than any real
// server sends, and bounded so that an endless head cannot take memory.
constexpr qint64 maxHeadSize = 4 * 1024 * 1024;
// A chunk-size line: the size, and perhaps extensions that are never read.
constexpr qsizetype maxChunkLine = 4096;
// Sixty bits: any length beyond it is no length a body can have.
constexpr qsizetype maxChunkDigits = 15;
// Digits of a Content-Length that still fit in a qint64.
constexpr qsizetype maxLengthDigits = 18;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView trimmed(QByteArrayView text) {
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool allOf(QByteArrayView text, bool (*test)(char)) {
    return std::all_of(text.begin(), text.end(), test);
}

QByteArrayView withoutLeadingZeros(QByteArrayView digits) {
    while (digits.size() > 1 && digits.front() == '0')
        digits = digits.sliced(1);
    return digits;
}

// "HTTP/" digit "." digit, a space, three digits, then the end or a space.
std::optional<int> statusOf(QByteArrayView line) {
    if (line.size() < 12 || !line.startsWith("HTTP/") || !isDigit(line[5]) || line[6] != '.' ||
        !isDigit(line[7]) || line[8] != ' ')
        return std::nullopt;
    const QByteArrayView code = line.sliced(9, 3);
    if (!allOf(code, isDigit) || (line.size() > 12 && line[12] != ' '))
        return std::nullopt;
    return code.toInt();
}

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
        const std::optional<int> status = statusOf(*line);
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
    if (isBlank(line->front())) {
        // An old-style continuation of the field before.
        if (!m_fields.isEmpty())
            m_fields.last().second += ' ' + trimmed(*line).toByteArray();
        return true;
    }
    const qsizetype colon = line->indexOf(':');
    if (colon > 0)
        m_fields.append({trimmed(line->first(colon)).toByteArray().toLower(),
                         trimmed(line->sliced(colon + 1)).toByteArray()});
    return true;
}

bool HttpResponseReader::endHead() {
    // An interim answer (100 Continue and the like): the real one follows.
    if (m_status >= 100 && m_status < 200 && m_status != 101) {
        m_statusRead = false;
        m_fields.clear();
        return true;
    }
    m_headRead = true;
    return chooseCoding() && chooseFraming();
}

QList<QByteArray> HttpResponseReader::listValues(QByteArrayView name) const {
    QList<QByteArray> values;
    for (const auto &[field, value] : m_fields) {
        if (field != name)
            continue;
        for (const QByteArray &member : value.split(',')) {
            const QByteArray item = trimmed(member).toByteArray().toLower();
            if (!item.isEmpty() && item != "identity")
                values.append(item);
        }
    }
    return values;
}

bool HttpResponseReader::chooseCoding() {
    const QList<QByteArray> codings = listValues("content-encoding");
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

bool HttpResponseReader::chooseFraming() {
    if (m_status < 200 || m_status == 204 || m_status == 304) {
        complete();
        return false;
    }
    const QList<QByteArray> transfer = listValues("transfer-encoding");
    if (!transfer.isEmpty()) {
        if (transfer != QList<QByteArray>{"chunked"}) {
            fail(failureOver(HttpFailureKind::UnsupportedTransferCoding,
                             header("transfer-encoding")));
            return false;
        }
        m_stage = Stage::ChunkSize;
        return true;
    }
    QByteArrayList announced;
    for (const auto &[field, value] : m_fields) {
        if (field == "content-length")
            announced.append(value);
    }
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
    const QByteArrayView rest = available();
    if (rest.isEmpty())
        return false;
    const qsizetype size = qsizetype(std::min<qint64>(rest.size(), m_remaining));
    deliver(rest.first(size));
    m_at += size;
    m_remaining -= size;
    if (running() && m_remaining == 0)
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
    const QByteArrayView rest = available();
    if (rest.isEmpty())
        return false;
    const qsizetype size = qsizetype(std::min<qint64>(rest.size(), m_remaining));
    deliver(rest.first(size));
    m_at += size;
    m_remaining -= size;
    if (running() && m_remaining == 0)
        m_stage = Stage::ChunkEnd;
    return running();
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
    for (const auto &[field, value] : m_fields) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArray HttpResponseReader::takeBody() {
    return m_body.take();
}

} // namespace platform
