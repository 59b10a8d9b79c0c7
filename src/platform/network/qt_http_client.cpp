#include "platform/network/qt_http_client.h"

#include <QByteArrayList>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <algorithm>
#include <climits>
#include <memory>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

constexpr int maxRedirects = 10;
constexpr qint64 readBufferSize = 1024 * 1024;

HttpFailure failure(HttpFailureKind kind, const QString &description) {
    return HttpFailure{.kind = kind, .description = description};
}

QString sizeText(qint64 bytes) {
    constexpr qint64 mebibyte = 1024 * 1024;
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QString::number(bytes / mebibyte) + u" MiB"_s;
    return QString::number(bytes) + u" 字节"_s;
}

// Errors that Qt raises for an answer whose status is an HTTP error: the
// answer itself is complete, so its status is what the caller gets.
bool isStatusError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ContentAccessDenied:
    case QNetworkReply::ContentOperationNotPermittedError:
    case QNetworkReply::ContentNotFoundError:
    case QNetworkReply::AuthenticationRequiredError:
    case QNetworkReply::ContentConflictError:
    case QNetworkReply::ContentGoneError:
    case QNetworkReply::UnknownContentError:
    case QNetworkReply::ProtocolInvalidOperationError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::InternalServerError:
    case QNetworkReply::OperationNotImplementedError:
    case QNetworkReply::ServiceUnavailableError:
    case QNetworkReply::UnknownServerError:
        return true;
    default:
        return false;
    }
}

// Qt takes a redirect status with no Location for a redirect to an unknown
// scheme; it is a complete answer, and its status is what the caller gets.
bool isRedirectWithoutLocation(const QNetworkReply &reply, const QVariant &status) {
    const int code = status.toInt();
    return code >= 300 && code < 400 && reply.error() == QNetworkReply::ProtocolUnknownError &&
           !reply.hasRawHeader("Location");
}

QNetworkRequest networkRequest(const QUrl &url, const HttpRequest &request) {
    QNetworkRequest result(url);
    const auto timeout =
        std::clamp<std::chrono::milliseconds::rep>(request.timeout.count(), 1, INT_MAX);
    result.setTransferTimeout(static_cast<int>(timeout));
    result.setMaximumRedirectsAllowed(maxRedirects);
    // HTTP/2 would keep its connection open for the next request.
    result.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    result.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    result.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    result.setRawHeader("Connection", "close");
    if (!request.contentType.isEmpty())
        result.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    return result;
}

} // namespace

QtHttpClient::QtHttpClient() {
    // Automatic redirects are Qt's default; the request caps their number.
    m_manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QtHttpClient::~QtHttpClient() {
    abort();
}

HttpOutcome QtHttpClient::send(const HttpRequest &request) {
    if (m_reply)
        return failure(HttpFailureKind::Failed, u"上一个请求尚未结束"_s);
    const QUrl url(request.url);
    if (!url.isValid())
        return failure(HttpFailureKind::Failed, u"地址无效："_s + request.url);
    // Only web addresses: the manager would also read local files and resources.
    if (url.scheme() != u"http" && url.scheme() != u"https")
        return failure(HttpFailureKind::Failed, u"不支持的地址："_s + request.url);

    const QByteArray verb = request.method == HttpMethod::Get ? "GET" : "POST";
    std::unique_ptr<QNetworkReply> reply(
        m_manager.sendCustomRequest(networkRequest(url, request), verb, request.body));
    // Qt's network thread otherwise buffers whatever arrives while this thread
    // is busy; bounded, the body's size check sees every byte before more come.
    reply->setReadBufferSize(readBufferSize);
    m_reply = reply.get();
    m_stop = Stop::None;
    HttpOutcome result = wait(*reply, request);
    m_reply = nullptr;
    const bool serverClosed = std::holds_alternative<HttpResponse>(result) &&
                              reply->rawHeader("Connection").toLower().contains("close");
    reply.reset();
    // Qt keeps a connection for reuse, although the request asked to close it,
    // when the server does not close it; drop it then so that nothing outlives
    // the call. Dropping costs half a request, so not when the server closed.
    if (!serverClosed)
        m_manager.clearConnectionCache();
    return result;
}

void QtHttpClient::abort() {
    if (m_reply && !m_reply->isFinished()) {
        m_stop = Stop::Aborted;
        m_reply->abort();
    }
}

HttpOutcome QtHttpClient::wait(QNetworkReply &reply, const HttpRequest &request) {
    // The body in the pieces it came in, joined once it is complete: taking a
    // piece in never copies or frees the ones before it, so the memory held
    // stays at what has arrived.
    QByteArrayList pieces;
    qint64 received = 0;
    const auto takeIn = [&] {
        if (received + reply.bytesAvailable() > request.maxBodySize)
            return false;
        QByteArray piece = reply.readAll();
        received += piece.size();
        if (!piece.isEmpty())
            pieces.append(std::move(piece));
        return true;
    };
    const auto stopTooLarge = [&] {
        m_stop = Stop::TooLarge;
        reply.abort();
    };
    QEventLoop loop;
    QObject::connect(&reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (reply.header(QNetworkRequest::ContentLengthHeader).toLongLong() > request.maxBodySize)
            stopTooLarge();
    });
    // Read as the body arrives, so that an oversized one is cut off before it
    // is taken in.
    QObject::connect(&reply, &QNetworkReply::readyRead, &loop, [&] {
        if (reply.isOpen() && !takeIn())
            stopTooLarge();
    });
    QObject::connect(&reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply.isFinished())
        loop.exec();
    if (!reply.isFinished()) {
        // The application is quitting and has ended every event loop.
        m_stop = Stop::Aborted;
        reply.abort();
    }
    if (m_stop == Stop::None && reply.isOpen() && !takeIn())
        m_stop = Stop::TooLarge;
    if (m_stop == Stop::TooLarge)
        return failure(HttpFailureKind::TooLarge,
                       u"页面超过 "_s + sizeText(request.maxBodySize) + u"，已放弃读取"_s);
    QByteArray body = pieces.size() == 1 ? pieces.first() : pieces.join();
    pieces.clear();
    return outcome(reply, request, std::move(body));
}

HttpOutcome QtHttpClient::outcome(QNetworkReply &reply, const HttpRequest &request,
                                  QByteArray body) const {
    if (m_stop == Stop::Aborted)
        return failure(HttpFailureKind::Aborted, u"请求已取消"_s);
    const QNetworkReply::NetworkError error = reply.error();
    // Qt ends a request that exceeds its transfer time-out as if it were aborted.
    if (error == QNetworkReply::OperationCanceledError)
        return failure(HttpFailureKind::TimedOut, u"请求超时："_s +
                                                      QString::number(request.timeout.count()) +
                                                      u" 毫秒内没有收到服务器的数据"_s);
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool statusAnswer = status.isValid() && status.toInt() != 200 &&
                              (isStatusError(error) || isRedirectWithoutLocation(reply, status));
    // A 200 with an error (a body that failed to decompress) is no page.
    if (error != QNetworkReply::NoError && !statusAnswer)
        return failure(HttpFailureKind::Failed, reply.errorString());
    if (!status.isValid())
        return failure(HttpFailureKind::Failed, u"服务器的回答没有状态码"_s);
    return HttpResponse{.status = status.toInt(),
                        .body = std::move(body),
                        .contentType = reply.rawHeader("Content-Type")};
}

} // namespace platform
