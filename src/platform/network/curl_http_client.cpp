// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/curl_http_client.h"

#include "platform/network/curl_url.h"

#include <QScopeGuard>

namespace platform {

namespace {

constexpr int maxRedirects = 10;

bool isWeb(const QString &scheme) {
    return scheme == u"http" || scheme == u"https";
}

bool hasControlBytes(QByteArrayView bytes) {
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return std::uint8_t(c) < 0x20 || c == 0x7f; });
}

// A Location as a message shows it: its control bytes and those past ASCII
// as %XX, so that none of them reaches the box.
QString shownLocation(const QByteArray &location) {
    QByteArray printable;
    for (char c = 0x21; c < 0x7f; ++c)
        printable += c;
    return QString::fromLatin1(location.toPercentEncoding(printable));
}

CURLM *newMulti() {
    // Before any other use of libcurl, on the thread that makes every request.
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    Q_UNUSED(initialised)
    return curl_multi_init();
}

// "host:port" of an entry for CURLOPT_RESOLVE, whose host is a name.
QByteArray resolvedHostAndPort(QByteArray entry) {
    if (entry.startsWith('-') || entry.startsWith('+'))
        entry.remove(0, 1);
    return entry.split(':').mid(0, 2).join(':');
}

Route routeOf(CURLU *url, const Proxy &proxy, std::chrono::milliseconds timeout) {
    const QString host = urlPart(url, CURLUPART_HOST);
    return {.server = host + u':' + urlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT),
            .host = host,
            .proxy = proxy.shown,
            .timeout = timeout.count()};
}

} // namespace

CurlHttpClient::CurlHttpClient()
    : m_multi(newMulti()) {}

CurlHttpClient::~CurlHttpClient() {
    abort();
}

void CurlHttpClient::resolveForTests(const QStringList &entries) {
    // An entry stays in the multi handle's cache of addresses once a transfer
    // has read it: every earlier one is taken out ("-host:port") first.
    QByteArrayList resolve;
    for (const QByteArray &earlier : std::as_const(m_testSettings.resolve)) {
        const QByteArray removal = '-' + resolvedHostAndPort(earlier);
        if (!resolve.contains(removal))
            resolve.append(removal);
    }
    for (const QString &entry : entries)
        resolve.append(entry.toUtf8());
    m_testSettings.resolve = resolve;
}

void CurlHttpClient::trustForTests(const QString &path) {
    m_testSettings.certificateAuthorities = path.toUtf8();
}

HttpOutcome CurlHttpClient::send(const HttpRequest &request) {
    if (m_busy)
        return httpFailure(HttpFailureKind::Busy);
    const QByteArray text = request.url.toUtf8();
    // The address as libcurl will send it: spaces and bytes past ASCII
    // percent-encoded, dot segments left as they are.
    const CurlUrl url(curl_url());
    if (!url || text.contains('\0') ||
        curl_url_set(url.get(), CURLUPART_URL, text.constData(),
                     CURLU_NON_SUPPORT_SCHEME | CURLU_PATH_AS_IS | CURLU_URLENCODE |
                         CURLU_ALLOW_SPACE) != CURLUE_OK)
        return failureFor(HttpFailureKind::InvalidAddress, request.url);
    // Only web addresses: nothing else is a page of the service.
    if (!isWeb(urlPart(url.get(), CURLUPART_SCHEME)))
        return failureFor(HttpFailureKind::UnsupportedAddress, request.url);

    m_busy = true;
    m_aborted = false;
    const auto idle = qScopeGuard([this] { m_busy = false; });
    return follow(request, url.get());
}

void CurlHttpClient::abort() {
    if (!m_busy)
        return;
    m_aborted = true;
    if (m_transfer != nullptr)
        m_transfer->stop();
}

HttpOutcome CurlHttpClient::follow(const HttpRequest &request, CURLU *start) {
    CurlUrl url(curl_url_dup(start));
    HttpMethod method = request.method;
    QByteArray body = request.body;
    QByteArray contentType = request.contentType;
    for (int followed = 0;; ++followed) {
        CurlTransfer::Result answer = exchange(request, url.get(), method, body, contentType);
        if (!answer.redirect)
            return std::move(answer.outcome);
        if (followed == maxRedirects)
            return failureAt(HttpFailureKind::TooManyRedirects, maxRedirects);
        // Redirects stay on the web, and never go from https down to http.
        const QByteArray &location = answer.redirect->location;
        CurlUrl next(curl_url_dup(url.get()));
        if (hasControlBytes(location) || !next ||
            curl_url_set(next.get(), CURLUPART_URL, location.constData(),
                         CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE | CURLU_ALLOW_SPACE) !=
                CURLUE_OK ||
            !isWeb(urlPart(next.get(), CURLUPART_SCHEME)))
            return failureFor(HttpFailureKind::RefusedRedirect, shownLocation(location));
        if (urlPart(url.get(), CURLUPART_SCHEME) == u"https" &&
            urlPart(next.get(), CURLUPART_SCHEME) == u"http")
            return failureFor(HttpFailureKind::InsecureRedirect,
                              urlPart(next.get(), CURLUPART_URL));
        // As browsers do: 303 always, and 301 or 302 after a POST, go on as a GET.
        const int status = answer.redirect->status;
        if (status == 303 || (method == HttpMethod::Post && (status == 301 || status == 302))) {
            method = HttpMethod::Get;
            body.clear();
            contentType.clear();
        }
        url = std::move(next);
    }
}

CurlTransfer::Result CurlHttpClient::exchange(const HttpRequest &request, CURLU *url,
                                              HttpMethod method, const QByteArray &body,
                                              const QByteArray &contentType) {
    if (m_aborted)
        return {httpFailure(HttpFailureKind::Aborted)};
    const Proxy proxy =
        proxyFor(urlPart(url, CURLUPART_SCHEME).toLatin1(), urlPart(url, CURLUPART_HOST));
    CurlTransfer transfer({.url = url,
                           .method = method,
                           .body = body,
                           .contentType = contentType,
                           .proxy = proxy,
                           .route = routeOf(url, proxy, request.timeout)},
                          request, m_multi.get(), m_testSettings);
    m_transfer = &transfer;
    const auto done = qScopeGuard([this] { m_transfer = nullptr; });
    return transfer.run();
}

} // namespace platform
