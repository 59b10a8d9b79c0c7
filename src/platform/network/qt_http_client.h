#pragma once

#include "platform/http_client.h"

#include <QNetworkAccessManager>
#include <QPointer>

class QNetworkReply;

namespace platform {

/// HttpClient over QNetworkAccessManager, waiting in a local event loop.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient();
    ~QtHttpClient() override;

    HttpOutcome send(const HttpRequest &request) override;
    void abort() override;

private:
    enum class Stop { None, Aborted, TooLarge };

    HttpOutcome wait(QNetworkReply &reply, const HttpRequest &request);
    HttpOutcome outcome(QNetworkReply &reply, const HttpRequest &request, QByteArray body) const;

    // One manager for the program rather than one per request: a manager costs
    // a thread and most of a request's time to set up, and with no cookies,
    // no HTTP/2 and "Connection: close" on every request it keeps nothing of
    // one request for the next.
    QNetworkAccessManager m_manager;
    QPointer<QNetworkReply> m_reply;
    Stop m_stop = Stop::None;
};

} // namespace platform
