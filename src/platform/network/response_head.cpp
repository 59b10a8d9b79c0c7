// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/response_head.h"

#include "platform/network/http_failures.h"
#include "platform/network/http_syntax.h"

namespace platform {

using namespace http_syntax;

namespace {

// Digits of a Content-Length that still fit in a qint64.
constexpr qsizetype maxLengthDigits = 18;

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Statuses whose answer has no body, whatever its fields say.
bool hasNoBody(int status) {
    return status < 200 || status == 204 || status == 304;
}

// The code of a status line ("HTTP/1.1 200 OK"), which libcurl has checked.
int statusOf(QByteArrayView line) {
    // For "HTTP/1.1 200 OK" the space is at index 8 and the next three characters give 200.
    // Without a space, or with fewer than three digits, the result is 0, which statusSeen() reads
    // as no status yet.
    const qsizetype space = line.indexOf(' ');
    const QByteArrayView rest = space < 0 ? QByteArrayView() : line.sliced(space + 1);
    const QByteArrayView code = rest.first(std::min<qsizetype>(rest.size(), 3));
    return code.size() == 3 && allOf(code, isDigit) ? code.toInt() : 0;
}

QByteArrayView withoutLineEnd(QByteArrayView line) {
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r'))
        line.chop(1);
    return line;
}

} // namespace

void ResponseHead::addLine(QByteArrayView raw) {
    const QByteArrayView line = withoutLineEnd(raw);
    // Tested before m_complete, because a new head may follow a finished one and must clear its
    // fields.
    if (line.startsWith("HTTP/")) {
        m_status = statusOf(line);
        m_complete = false;
        m_fields.clear();
        return;
    }
    if (m_complete || !statusSeen())
        return;
    if (line.isEmpty()) {
        // An interim answer (100 Continue and the like): the real one follows.
        m_complete = m_status >= 200;
        return;
    }
    // front() needs a non-empty line, which the return above ensures.
    if (isBlank(line.front())) {
        // An old-style continuation of the field before.
        if (!m_fields.isEmpty())
            m_fields.last().second += ' ' + trimmed(line).toByteArray();
        return;
    }
    // A name with a space before its colon is no field name: libcurl passes
    // over "Content-Length : 20", and so does this.
    const qsizetype colon = line.indexOf(':');
    // Above 0 rules out both a missing colon (-1) and an empty name (0).
    const QByteArrayView name = colon > 0 ? line.first(colon) : QByteArrayView();
    if (name.isEmpty() || name.contains(' ') || name.contains('\t'))
        return;
    // values() compares names exactly, so they must be stored in lower case.
    m_fields.append({name.toByteArray().toLower(), trimmed(line.sliced(colon + 1)).toByteArray()});
}

QByteArray ResponseHead::value(QByteArrayView name) const {
    for (const auto &[field, value] : m_fields) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArrayList ResponseHead::values(QByteArrayView name) const {
    QByteArrayList found;
    for (const auto &[field, value] : m_fields) {
        if (field == name)
            found.append(value);
    }
    return found;
}

QList<QByteArray> ResponseHead::listMembers(QByteArrayView name) const {
    QList<QByteArray> members;
    for (const QByteArray &value : values(name)) {
        for (const QByteArray &member : value.split(',')) {
            // "GZIP, identity" gives just "gzip". Since "identity" is dropped, a Transfer-Encoding
            // that names nothing else leaves Content-Length in force.
            const QByteArray item = trimmed(member).toByteArray().toLower();
            if (!item.isEmpty() && item != "identity")
                members.append(item);
        }
    }
    return members;
}

QByteArray ResponseHead::redirectTarget() const {
    return isRedirect(m_status) ? value("location") : QByteArray();
}

bool ResponseHead::isChunked() const {
    // True for any coding but identity, so "gzip, chunked" counts too; framingFailure() is what
    // refuses it.
    return !listMembers("transfer-encoding").isEmpty();
}

std::optional<qint64> ResponseHead::contentLength() const {
    const QByteArrayList announced = values("content-length");
    if (announced.isEmpty() || isChunked() || hasNoBody(m_status))
        return std::nullopt;
    // Reads only the first member and reports no error: toLongLong() turns "0x7b" into 0. The
    // number means something only once framingFailure() has found nothing wrong.
    return withoutLeadingZeros(trimmed(announced.first().split(',').first())).toLongLong();
}

std::optional<HttpFailure> ResponseHead::framingFailure(qint64 maxBodySize) const {
    if (hasNoBody(m_status))
        return std::nullopt;
    const QList<QByteArray> transfer = listMembers("transfer-encoding");
    if (!transfer.isEmpty()) {
        // The list must be exactly one "chunked"; a repeated one is refused as well. Any transfer
        // coding decides the framing alone, so Content-Length is not checked beside it.
        if (transfer != QList<QByteArray>{"chunked"})
            return failureOver(HttpFailureKind::UnsupportedTransferCoding,
                               value("transfer-encoding"));
        return std::nullopt;
    }
    // Every length given, in one field or several, must be the same number.
    const QByteArrayList announced = values("content-length");
    if (announced.isEmpty())
        return std::nullopt;
    // -1 stands for no length read yet; no member can equal it, as a sign fails the digit test.
    qint64 length = -1;
    for (const QByteArray &member : announced.join(',').split(',')) {
        // Zeros go before the digits are counted and compared, so "007, 7" agrees on 7. An empty
        // member, as in "20,", is invalid. At most 18 digits remain, below the 19 of the largest
        // qint64, so toLongLong() cannot overflow.
        const QByteArrayView digits = withoutLeadingZeros(trimmed(member));
        const bool valid =
            !digits.isEmpty() && allOf(digits, isDigit) && digits.size() <= maxLengthDigits;
        if (!valid || (length >= 0 && digits.toLongLong() != length))
            return failureOver(HttpFailureKind::InvalidContentLength, announced.join(", "));
        length = digits.toLongLong();
    }
    // A length equal to the bound is still accepted.
    if (length > maxBodySize)
        return failureAt(HttpFailureKind::TooLarge, maxBodySize);
    return std::nullopt;
}

ResponseHead::Coding ResponseHead::coding() const {
    const QList<QByteArray> codings = listMembers("content-encoding");
    if (codings.isEmpty())
        return Coding::Identity;
    // Only a single coding is taken: "gzip, gzip" has two members and ends as Unsupported.
    if (codings.size() == 1 && (codings.first() == "gzip" || codings.first() == "x-gzip"))
        return Coding::Gzip;
    if (codings.size() == 1 && codings.first() == "deflate")
        return Coding::Deflate;
    return Coding::Unsupported;
}

} // namespace platform
