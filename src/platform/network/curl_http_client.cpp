// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/qt_http_client.h"

#include "platform/network/http_failures.h"
#include "platform/network/http_request_bytes.h"
#include "platform/network/http_response_reader.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr int maxRedirects = 10;
// The socket reads at most this far ahead of the reader, so the body's size
// check sees every byte before more come.
constexpr qint64 readBufferSize = 1024 * 1024;

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isWebAddress(const QUrl &url) {
    return url.scheme() == u"http" || url.scheme() == u"https";
}

std::unique_ptr<QTcpSocket> socketFor(bool secure) {
    if (secure)
        return std::make_unique<QSslSocket>();
    return std::make_unique<QTcpSocket>();
}

// The server as a failure names it: "host:port".
QString serverOf(const QUrl &url) {
    const QString host = url.host();
    const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
    return shown + u':' + QString::number(url.port(defaultPort(url)));
}

HttpFailure timedOut(const QUrl &url, std::chrono::milliseconds timeout) {
    HttpFailure failure = failureFor(HttpFailureKind::TimedOut, serverOf(url));
    failure.limit = timeout.count();
    return failure;
}

} // namespace

/// What one request over one connection came to.
struct QtHttpClient::Answer {
    HttpOutcome outcome;
    /// The Location of a redirect answer, which the request follows.
    std::optional<QUrl> redirect;
    int status = 0;
};

QtHttpClient::~QtHttpClient() {
    abort();
}

HttpOutcome QtHttpClient::send(const HttpRequest &request) {
    if (m_busy)
        return httpFailure(HttpFailureKind::Busy);
    const QUrl url(request.url);
    if (!url.isValid())
        return failureFor(HttpFailureKind::InvalidAddress, request.url);
    // Only web addresses: nothing else is a page of the service.
    if (!isWebAddress(url))
        return failureFor(HttpFailureKind::UnsupportedAddress, request.url);

    m_busy = true;
    m_aborted = false;
    const auto idle = qScopeGuard([this] { m_busy = false; });
    return follow(request, Hop{url, request.method, request.body, request.contentType});
}

void QtHttpClient::abort() {
    if (!m_busy)
        return;
    m_aborted = true;
    if (m_waiting != nullptr)
        m_waiting->quit();
}

HttpOutcome QtHttpClient::follow(const HttpRequest &request, Hop hop) {
    for (int followed = 0;; ++followed) {
        Answer answer = exchange(hop, request);
        if (!answer.redirect)
            return std::move(answer.outcome);
        if (followed == maxRedirects)
            return failureAt(HttpFailureKind::TooManyRedirects, maxRedirects);
        const QUrl next = hop.url.resolved(*answer.redirect);
        // Redirects stay on the web, and never go from https down to http.
        if (!next.isValid() || !isWebAddress(next))
            return failureFor(HttpFailureKind::RefusedRedirect, answer.redirect->toString());
        if (hop.url.scheme() == u"https" && next.scheme() == u"http")
            return failureFor(HttpFailureKind::InsecureRedirect, next.toString());
        // As browsers do: 303 always, and 301 or 302 after a POST, go on as a GET.
        if (answer.status == 303 ||
            (hop.method == HttpMethod::Post && (answer.status == 301 || answer.status == 302))) {
            hop.method = HttpMethod::Get;
            hop.body.clear();
            hop.contentType.clear();
        }
        hop.url = next;
    }
}

QtHttpClient::Answer QtHttpClient::exchange(const Hop &hop, const HttpRequest &request) {
    const bool secure = hop.url.scheme() == u"https";
    const std::unique_ptr<QTcpSocket> socket = socketFor(secure);
    socket->setReadBufferSize(readBufferSize);
    HttpResponseReader reader(request.maxBodySize);
    std::optional<Answer> answer;
    QEventLoop loop;
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(
        int(std::clamp<std::chrono::milliseconds::rep>(request.timeout.count(), 1, INT_MAX)));

    const auto settle = [&](Answer result) {
        if (!answer) {
            answer = std::move(result);
            loop.quit();
        }
    };
    const auto check = [&] {
        if (const std::optional<HttpFailure> &failure = reader.failure())
            return settle({*failure, std::nullopt, 0});
        // A redirect's body is never read: the next request replaces it.
        const QByteArray location = reader.header("location").trimmed();
        if (reader.headRead() && isRedirect(reader.status()) && !location.isEmpty())
            return settle({HttpResponse{}, QUrl(QString::fromUtf8(location)), reader.status()});
        if (reader.isComplete())
            settle({HttpResponse{.status = reader.status(),
                                 .body = reader.takeBody(),
                                 .contentType = reader.header("content-type")},
                    std::nullopt, reader.status()});
    };
    // Read into one buffer, rather than a new one each time, so that a body
    // costs its own bytes and little else.
    QByteArray piece(readBufferSize, Qt::Uninitialized);
    const auto readAvailable = [&] {
        while (socket->bytesAvailable() > 0) {
            const qint64 got = socket->read(piece.data(), piece.size());
            if (got <= 0)
                break;
            reader.take(QByteArrayView(piece).first(got));
        }
    };
    const auto readIn = [&] {
        silence.start();
        readAvailable();
        check();
    };
    const auto closed = [&] {
        readAvailable();
        reader.endOfInput();
        check();
    };
    const QByteArray bytes = requestBytes(hop.url, hop.method, hop.body, hop.contentType);
    const auto sendRequest = [&] {
        silence.start();
        socket->write(bytes);
    };

    QObject::connect(&silence, &QTimer::timeout, &loop, [&] {
        settle({timedOut(hop.url, request.timeout), std::nullopt, 0});
    });
    QObject::connect(socket.get(), &QAbstractSocket::hostFound, &loop, [&] { silence.start(); });
    QObject::connect(socket.get(), &QAbstractSocket::bytesWritten, &loop, [&] { silence.start(); });
    QObject::connect(socket.get(), &QAbstractSocket::readyRead, &loop, readIn);
    QObject::connect(socket.get(), &QAbstractSocket::disconnected, &loop, closed);
    // What the TLS library found wrong with the server's certificates, told
    // before the handshake fails for it.
    QList<QSslError> certificateErrors;
    QObject::connect(
        socket.get(), &QAbstractSocket::errorOccurred, &loop,
        [&](QAbstractSocket::SocketError error) {
            if (error == QAbstractSocket::RemoteHostClosedError)
                closed();
            else
                settle({socketFailure(error, hop.url.host(), serverOf(hop.url), certificateErrors),
                        std::nullopt, 0});
        });
    if (secure) {
        auto *tls = static_cast<QSslSocket *>(socket.get());
        QObject::connect(tls, &QSslSocket::sslErrors, &loop,
                         [&](const QList<QSslError> &errors) { certificateErrors = errors; });
        QObject::connect(tls, &QSslSocket::encrypted, &loop, sendRequest);
        tls->connectToHostEncrypted(hop.url.host(), quint16(hop.url.port(defaultPort(hop.url))));
    } else {
        QObject::connect(socket.get(), &QAbstractSocket::connected, &loop, sendRequest);
        socket->connectToHost(hop.url.host(), quint16(hop.url.port(defaultPort(hop.url))));
    }
    silence.start();

    m_waiting = &loop;
    if (!answer && !m_aborted)
        loop.exec();
    m_waiting = nullptr;
    // Nothing the socket does from here on reaches this call's state.
    socket->disconnect();
    socket->abort();
    // An answer that is missing after the loop: the application is quitting
    // and has ended every event loop.
    if (m_aborted || !answer)
        return {httpFailure(HttpFailureKind::Aborted), std::nullopt, 0};
    return std::move(*answer);
}

} // namespace platform
