// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <curl/curl.h>
#include <optional>

namespace platform {

/// A failure of `kind` without detail.
inline HttpFailure httpFailure(HttpFailureKind kind) {
    HttpFailure failure;
    failure.kind = kind;
    return failure;
}

/// A failure of `kind` over what the server sent, as much of it as a failure keeps.
HttpFailure failureOver(HttpFailureKind kind, QByteArrayView sent);

/// A failure of `kind` that passed `limit`.
HttpFailure failureAt(HttpFailureKind kind, qint64 limit);

/// A failure of `kind` about `address`, kept to its first 1000 characters, as
/// it may come from the server.
HttpFailure failureFor(HttpFailureKind kind, const QString &address);

/// How a transfer of libcurl ended, with what had come of the answer by then:
/// together they tell what went wrong where libcurl's code alone does not
/// (CURLE_RECV_ERROR is a reset, broken chunks, a head too large or a tunnel
/// refused).
struct TransferEnd {
    CURLcode code = CURLE_OK;
    /// curl's own words for it.
    QString message;
    /// errno of the socket call that failed (CURLINFO_OS_ERRNO).
    long osErrno = 0;
    /// OpenSSL's verdict on the server's chain (CURLINFO_SSL_VERIFYRESULT).
    long verifyResult = 0;
    /// The proxy's answer to CONNECT (CURLINFO_HTTP_CONNECTCODE); 0 for none.
    long connectStatus = 0;
    /// The problems the TLS library found with the certificates, as they were
    /// checked, with their dates.
    QList<TlsIssue> tlsIssues;
    /// Bytes of the head read (CURLINFO_HEADER_SIZE).
    qint64 headBytes = 0;
    /// Whether the final head had come whole, and what it announced.
    bool headComplete = false;
    bool chunked = false;
    std::optional<qint64> contentLength;
    /// Body bytes received, as they came on the wire (before decoding).
    qint64 received = 0;
    /// Whether the server or the proxy sent anything at all, a TLS handshake
    /// included.
    bool heardFrom = false;
};

/// Where a request went, as its failures name it.
struct Route {
    /// The server as "host:port".
    QString server;
    /// The server's host alone.
    QString host;
    /// The proxy as "host:port"; empty for a direct connection.
    QString proxy;
    /// The request's time-out, in milliseconds.
    qint64 timeout = 0;
};

/// A request on `route` that made no progress within its time-out.
HttpFailure timedOut(const Route &route);

/// The failure that a transfer which ended as `end` is, on `route`.
HttpFailure failureOf(const TransferEnd &end, const Route &route);

/// The failure that an error of libcurl's multi interface is, on `route`:
/// the transfer it drives cannot go on.
HttpFailure failureOfMulti(CURLMcode code, const Route &route);

/// The problem that an error of OpenSSL's certificate check (X509_V_ERR_...) names.
TlsProblem tlsProblemOf(long x509Error);

} // namespace platform
