// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/failure_kinds.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <chrono>
#include <variant>

namespace platform {

enum class HttpMethod { Get, Post };

/// One request, described in full: nothing is carried over from an earlier one.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    /// The absolute address, used as given.
    QString url;
    /// Sent with either method; an empty body sends none.
    QByteArray body;
    /// Value of the Content-Type request header; empty sends no such header.
    QByteArray contentType;
    /// Longest wait for any progress (resolving, connecting, sending,
    /// receiving), and the longest the connection may take to make (the
    /// name, TLS and a proxy's tunnel included). Always set: the lookup's is
    /// its settings' page time-out.
    std::chrono::milliseconds timeout{};
    /// A body that grows past this many bytes is abandoned as it arrives.
    qint64 maxBodySize = 64 * 1024 * 1024;
};

/// A complete answer of the server, whatever its status.
struct HttpResponse {
    int status = 0;
    /// The whole body, as its framing delimited it and freed of its content
    /// coding (gzip or deflate). Empty for a status other than 200 whose body
    /// could not be freed of its coding: the status is the answer then.
    QByteArray body;
    /// Value of the Content-Type response header; empty when there was none.
    QByteArray contentType;
};

/// One problem of the server's certificates.
struct TlsIssue {
    TlsProblem problem = TlsProblem::Unspecified;
    /// For Expired the end of the certificate's validity, for NotYetValid its
    /// start; null otherwise.
    QDateTime date;

    friend bool operator==(const TlsIssue &, const TlsIssue &) = default;
};

/// A request that got no complete answer: what went wrong and its technical
/// detail, never a sentence. Each kind fills the fields it needs and leaves
/// the others empty.
struct HttpFailure {
    /// The most bytes of the server's that `excerpt` keeps.
    static constexpr qsizetype excerptSize = 64;

    HttpFailureKind kind = HttpFailureKind::SocketFailed;
    /// The server as "host:port" (failures of the connection, the time-out,
    /// TLS), the host (HostNotFound), the proxy as "host:port" (the Proxy
    /// kinds), or the address in question (InvalidAddress, UnsupportedAddress,
    /// and a redirect's target).
    QString address;
    /// What the server sent where it broke the protocol, as it came: the
    /// start of what is no answer (NotHttp), the Content-Length values
    /// (InvalidContentLength), the coding (UnsupportedContentCoding,
    /// UnsupportedTransferCoding). At most excerptSize bytes.
    QByteArray excerpt;
    /// The bound that was passed: bytes (TooLarge, HeadTooLarge), redirects
    /// (TooManyRedirects), milliseconds (TimedOut), the expansion
    /// (DecompressionBomb, times the compressed size).
    qint64 limit = 0;
    /// Bytes announced (BodyCutShort).
    qint64 expected = 0;
    /// Bytes received (BodyCutShort, HeadCutShort).
    qint64 received = 0;
    /// The decompression library's own words (CorruptCompressedBody), or the
    /// HTTP library's where its error alone tells what broke (BrokenChunks,
    /// MalformedHead, NotHttp, SocketFailed, ProxyFailed).
    QString libraryMessage;
    /// The proxy's answer to the request for a tunnel (ProxyRefusedTunnel).
    int proxyStatus = 0;
    /// The certificate's problems (TlsCertificate), each once.
    QList<TlsIssue> tlsIssues;
};

using HttpOutcome = std::variant<HttpResponse, HttpFailure>;

/// Makes one HTTP request at a time and waits for its whole answer.
class HttpClient {
public:
    HttpClient() = default;
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;
    virtual ~HttpClient() = default;

    /// Sends `request` and returns once the answer is complete or the request
    /// has failed. Events keep being handled meanwhile, so the window paints
    /// and abort() can be called. No connection, cookie or header outlives the
    /// call. A call made while another is in flight fails at once.
    virtual HttpOutcome send(const HttpRequest &request) = 0;

    /// Ends the request in flight, whose send() then fails as Aborted. Does
    /// nothing when no request is in flight.
    virtual void abort() = 0;
};

} // namespace platform
