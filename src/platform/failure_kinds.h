// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

namespace platform {
Q_NAMESPACE

/// Why an HTTP request got no complete answer. The client says which, with
/// the technical detail; the words for the user are the lookup's.
enum class HttpFailureKind {
    /// Ended by HttpClient::abort(); the user asked for it, so nobody tells them.
    Aborted,
    /// Another request was still in flight.
    Busy,
    /// The address cannot be read as one.
    InvalidAddress,
    /// The address is not http or https.
    UnsupportedAddress,
    /// The host name has no address.
    HostNotFound,
    /// The server's port refused the connection.
    ConnectionRefused,
    /// The network failed: unreachable, or the connection broke.
    NetworkFailed,
    /// The system gave no socket: no permission, no resources, no local address.
    NoSocket,
    /// The proxy's host name has no address.
    ProxyNotFound,
    /// No connection to the proxy could be made.
    ProxyUnreachable,
    /// The proxy answered the request for a tunnel (CONNECT) with a status
    /// other than 2xx.
    ProxyRefusedTunnel,
    /// A proxy between here and the server failed otherwise.
    ProxyFailed,
    /// Any other failure of the connection or of the HTTP library.
    SocketFailed,
    /// No progress within the request's time-out: nothing resolved, connected,
    /// sent or received for that long.
    TimedOut,
    /// The TLS handshake failed for a reason other than the certificate.
    TlsHandshakeFailed,
    /// The server's certificate was not accepted; the issues say why.
    TlsCertificate,
    /// The TLS library is missing or failed inside.
    TlsUnavailable,
    /// The body passed the request's size limit.
    TooLarge,
    /// A header line or the whole head passed the HTTP library's bounds.
    HeadTooLarge,
    /// The answer does not begin with an HTTP status line.
    NotHttp,
    /// The status line or a header field is malformed (a NUL byte, a
    /// Content-Length that is no length, ...).
    MalformedHead,
    /// The connection ended (closed or reset) before the status line and
    /// header fields were whole.
    HeadCutShort,
    /// Content-Length is no number, or several disagree.
    InvalidContentLength,
    /// The connection ended (closed or reset) before the body was whole: short
    /// of the length it announced, or, without one, reset.
    BodyCutShort,
    /// The chunked transfer coding is broken: a chunk size that is no
    /// hexadecimal number or too long, or a chunk longer than its size.
    BrokenChunks,
    /// The connection ended before the last chunk.
    UnfinishedChunks,
    /// A content coding that the client cannot read.
    UnsupportedContentCoding,
    /// A transfer coding that the client cannot read.
    UnsupportedTransferCoding,
    /// The compressed body ended before its stream did.
    CompressedBodyCutShort,
    /// The compressed body is no valid stream.
    CorruptCompressedBody,
    /// The compressed body expands far beyond any page (a decompression bomb).
    DecompressionBomb,
    /// There was no memory for the answer.
    OutOfMemory,
    /// More redirects than a request may follow.
    TooManyRedirects,
    /// A redirect to an address that is not on the web (file:, data:, ...), or
    /// a Location with control bytes in it or that is no address at all.
    RefusedRedirect,
    /// A redirect from https down to http.
    InsecureRedirect,
};
Q_ENUM_NS(HttpFailureKind)

/// What the TLS library found wrong with the server's certificates.
enum class TlsProblem {
    /// A certificate's validity has ended.
    Expired,
    /// A certificate's validity has not begun.
    NotYetValid,
    /// The server's certificate signs itself and is not trusted.
    SelfSigned,
    /// The chain ends in a certificate that signs itself and is not trusted.
    SelfSignedInChain,
    /// No trusted authority issued the certificate.
    UntrustedIssuer,
    /// An authority's certificate in the chain is no valid one.
    InvalidIssuer,
    /// The certificate is not for the host asked for.
    HostNameMismatch,
    /// The certificate was revoked.
    Revoked,
    /// A signature in the chain does not verify.
    BadSignature,
    /// A certificate's validity dates cannot be read.
    InvalidValidityDates,
    /// The chain is broken: too long, or issuers that do not match.
    InvalidChain,
    /// The certificate may not be used for a web server.
    WrongPurpose,
    /// The certificate is marked to be rejected.
    Rejected,
    /// A key or a signature algorithm of the chain is too weak to be trusted.
    TooWeak,
    /// Whether the certificate was revoked could not be found out.
    StatusUnknown,
    /// The check of the certificate's status (a revocation list, OCSP) failed.
    StatusCheckFailed,
    /// The library named no problem.
    Unspecified,
};
Q_ENUM_NS(TlsProblem)

/// Why a hand-off to the download agent failed. The D-Bus layer says which,
/// with the error's name and message; the words for the user are the hand-off's.
enum class AgentFailureKind {
    /// No agent owns the name and none can be started for it.
    NotRunning,
    /// The bus tried to start the agent and could not.
    NotStartable,
    /// The list was sent and the agent did not answer within the time-out.
    NoAnswer,
    /// The agent left the bus without answering.
    Left,
    /// The connection to the bus ended after the list was sent, unanswered.
    BusLost,
    /// The connection to the bus ended while the list was being sent.
    BusLostWhileSending,
    /// The bus did not answer within the time-out, so the list was not sent:
    /// its daemon is stopped or hung.
    BusSilent,
    /// The bus does not let this program call the agent.
    AccessDenied,
    /// The list is larger than one message may be, or than the bus took.
    ListTooLarge,
    /// No session bus could be reached.
    NoBus,
    /// The agent does not know the call as it was made: its interface is not
    /// this program's.
    NotUnderstood,
    /// The agent answered with an error of its own.
    AgentError,
    /// Any other error of D-Bus itself.
    BusError,
};
Q_ENUM_NS(AgentFailureKind)

} // namespace platform
