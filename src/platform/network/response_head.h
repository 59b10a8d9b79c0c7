// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <utility>

namespace platform {

/// The most bytes of head lines a transfer takes, line ends included: every
/// head (interim ones too) and a chunked body's trailer, counted together.
/// libcurl bounds a single line itself (CURL_MAX_HTTP_HEADER, 100 KiB).
inline constexpr qint64 maxHeadBytes = 300 * 1024;

/// The status line and header fields of one answer, a line at a time as
/// libcurl hands them over, and the checks of them that libcurl leaves out:
/// it reads "Content-Length: 0x7b" as 0 and "1 23" as 1, and takes the last
/// of two lengths that disagree.
class ResponseHead {
public:
    /// How the body is coded (Content-Encoding).
    enum class Coding { Identity, Gzip, Deflate, Unsupported };

    /// Takes one line with its line end. A status line starts a new head, so
    /// the fields of an interim answer (100 Continue) are dropped with it.
    /// Lines after the final head (a chunked body's trailer) are ignored.
    void addLine(QByteArrayView line);
    /// Whether the empty line after a final status (not 1xx) has come.
    bool isComplete() const { return m_complete; }
    bool statusSeen() const { return m_status != 0; }
    int status() const { return m_status; }

    /// The value of the first field of that name, compared without letter
    /// case; empty when there is none.
    QByteArray value(QByteArrayView name) const;
    /// A redirect's target: the Location of a redirect status, else empty.
    QByteArray redirectTarget() const;
    /// What is wrong with the framing the head announces, for a body of at
    /// most `maxBodySize` bytes: a transfer coding other than chunked, a
    /// Content-Length that is not one decimal number (the same in every field
    /// and list member), or one past the bound.
    std::optional<HttpFailure> framingFailure(qint64 maxBodySize) const;
    /// The length the head announces; no value for a chunked body or none.
    std::optional<qint64> contentLength() const;
    bool isChunked() const;
    Coding coding() const;

private:
    /// The members of the comma-separated lists in every field of that
    /// (lower-case) name, in lower case, without "identity" or empty ones.
    QList<QByteArray> listMembers(QByteArrayView name) const;
    QByteArrayList values(QByteArrayView name) const;

    int m_status = 0;
    bool m_complete = false;
    /// Names in lower case, with their values.
    QList<std::pair<QByteArray, QByteArray>> m_fields;
};

} // namespace platform
