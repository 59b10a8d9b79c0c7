#pragma once

#include <QByteArray>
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
    /// Longest wait for any progress (resolving, connecting, sending, receiving).
    std::chrono::milliseconds timeout{50000};
    /// A body that grows past this many bytes is abandoned as it arrives.
    qint64 maxBodySize = 64 * 1024 * 1024;
};

/// A complete answer of the server, whatever its status.
struct HttpResponse {
    int status = 0;
    /// The whole body, as its framing delimited it and freed of its content
    /// coding (gzip or deflate).
    QByteArray body;
    /// Value of the Content-Type response header; empty when there was none.
    QByteArray contentType;
};

enum class HttpFailureKind {
    /// Ended by HttpClient::abort(); the user asked for it, so nobody tells them.
    Aborted,
    /// No progress within the request's time-out.
    TimedOut,
    /// The body passed the request's size limit.
    TooLarge,
    /// The status line and header fields passed their size limit.
    HeadTooLarge,
    /// The answer does not begin with an HTTP status line.
    NotHttp,
    /// The connection ended before the status line and header fields were whole.
    HeadCutShort,
    /// Content-Length is no number, or several disagree.
    InvalidContentLength,
    /// The connection ended before the body had the length it announced.
    BodyCutShort,
    /// A chunk size of the chunked transfer coding is no hexadecimal number.
    InvalidChunkSize,
    /// A chunk size is negative.
    NegativeChunkSize,
    /// A chunk size is too large to be a length.
    OversizedChunkSize,
    /// A chunk's data is not followed by the end of its line.
    BrokenChunk,
    /// The connection ended before the last chunk.
    UnfinishedChunks,
    /// A content or transfer coding that the client cannot read.
    UnsupportedCoding,
    /// The compressed body ended before its stream did.
    CompressedBodyCutShort,
    /// The compressed body is no valid stream.
    CorruptCompressedBody,
    /// The compressed body expands far beyond any page (a decompression bomb).
    DecompressionBomb,
    /// More redirects than a request may follow.
    TooManyRedirects,
    /// A redirect to an address that is not followed (another scheme, or from
    /// https to http).
    RefusedRedirect,
    /// Anything else: bad address, no connection, TLS failure, reset.
    Failed,
};

/// A request that got no complete answer.
struct HttpFailure {
    HttpFailureKind kind = HttpFailureKind::Failed;
    /// Says what went wrong, in words for the user.
    QString description;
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
