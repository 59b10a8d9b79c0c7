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
    /// Anything else: bad address, no connection, broken or unreadable answer.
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
