// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/curl_transfer.h"

#include "platform/network/compressed_body.h"

#include <QLocale>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// How much libcurl reads from a socket at once (its default is 16 KiB).
constexpr long receiveBufferSize = 256 * 1024;

// The system's language first, then English, then anything, as browsers ask.
QByteArray acceptedLanguages() {
    const QString system = QLocale::system().name().replace(u'_', u'-');
    if (system == u"C")
        return "en,*";
    if (system.startsWith(u"en-"))
        return system.toLatin1() + ",*";
    return system.toLatin1() + ",en,*";
}

curl_slist *appended(curl_slist *list, const QByteArray &line) {
    return curl_slist_append(list, line.constData());
}

// The request's own header fields. libcurl adds Host, and Content-Length for
// a body; an empty "Expect:" keeps it from waiting for a 100 Continue before
// a large body, and an empty "Content-Type:" from adding a form's type.
curl_slist *requestFields(const QByteArray &contentType) {
    curl_slist *fields = nullptr;
    fields = appended(fields, "Accept-Encoding: gzip, deflate");
    fields = appended(fields, "Accept-Language: " + acceptedLanguages());
    fields = appended(fields, "Connection: close");
    fields = appended(fields, "Expect:");
    fields = appended(fields,
                      "Content-Type:" + (contentType.isEmpty() ? QByteArray() : ' ' + contentType));
    return fields;
}

int milliseconds(std::chrono::milliseconds timeout) {
    return int(std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 1, INT_MAX));
}

} // namespace

// libcurl's callbacks, which reach the transfer through their user pointer.
struct CurlTransfer::Hooks {
    // The multi handle calls on no transfer between two (a null `self`).
    static int onSocket(CURL *, curl_socket_t socket, int what, void *self, void *) {
        if (self != nullptr)
            static_cast<CurlTransfer *>(self)->watchSocket(socket, what);
        return 0;
    }

    static int onTimer(CURLM *, long timeout, void *self) {
        if (self == nullptr)
            return 0;
        // Never acted on from inside libcurl: the timer calls back later.
        QTimer &timer = static_cast<CurlTransfer *>(self)->m_curlTimer;
        if (timeout < 0)
            timer.stop();
        else
            timer.start(int(std::min<long>(timeout, INT_MAX)));
        return 0;
    }

    // A socket made for a connection: the name has been resolved.
    static int onSocketMade(void *self, curl_socket_t socket, curlsocktype) {
        auto *transfer = static_cast<CurlTransfer *>(self);
        transfer->m_connections.push_back(socket);
        transfer->m_silence.start();
        return CURL_SOCKOPT_OK;
    }

    // Returning less than the size given ends the transfer.
    static size_t onHeaderLine(char *data, size_t, size_t size, void *self) {
        auto *transfer = static_cast<CurlTransfer *>(self);
        transfer->m_headBytes += qint64(size);
        if (transfer->m_headBytes > maxHeadBytes) {
            transfer->fail(failureAt(HttpFailureKind::HeadTooLarge, maxHeadBytes));
            return 0;
        }
        const bool wasComplete = transfer->m_head.isComplete();
        transfer->m_head.addLine(QByteArrayView(data, qsizetype(size)));
        const bool ended = !wasComplete && transfer->m_head.isComplete();
        return !ended || transfer->headEnded() ? size : 0;
    }

    static size_t onBody(char *data, size_t, size_t size, void *self) {
        return static_cast<CurlTransfer *>(self)->receiveBody(QByteArrayView(data, qsizetype(size)))
                   ? size
                   : 0;
    }
};

CurlTransfer::CurlTransfer(const Target &target, const HttpRequest &request, CURLM *multi,
                           const CurlTestSettings &settings)
    : m_target(target)
    , m_maxBodySize(request.maxBodySize)
    , m_multi(multi)
    , m_easy(curl_easy_init()) {
    m_curlTimer.setSingleShot(true);
    QObject::connect(&m_curlTimer, &QTimer::timeout, m_wait.context(),
                     [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    m_silence.setSingleShot(true);
    m_silence.setInterval(milliseconds(request.timeout));
    QObject::connect(&m_silence, &QTimer::timeout, m_wait.context(),
                     [this] { m_wait.end(Ending::TimedOut); });
    if (m_multi != nullptr && m_easy != nullptr)
        configure(request, settings);
}

CurlTransfer::~CurlTransfer() {
    // libcurl closes the sockets here, telling watchSocket() first; with
    // CURLOPT_QUICK_EXIT it leaves a resolver thread that is still busy to
    // end on its own instead of waiting for it.
    if (m_multi != nullptr && m_easy != nullptr) {
        curl_multi_remove_handle(m_multi, m_easy);
        curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, nullptr);
        curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, nullptr);
    }
    curl_easy_cleanup(m_easy);
    curl_slist_free_all(m_headers);
    curl_slist_free_all(m_resolve);
}

void CurlTransfer::configure(const HttpRequest &request, const CurlTestSettings &settings) {
    CURL *easy = m_easy;
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &Hooks::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &Hooks::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);

    curl_easy_setopt(easy, CURLOPT_CURLU, m_target.url);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
    // Nothing of this request is kept in the multi handle for the next one:
    // no connection, no TLS session, no address (stale as soon as it is
    // resolved), no cookie (none is ever read).
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    curl_easy_setopt(easy, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
    curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, receiveBufferSize);
    // The connection is made within the same bound, the name, TLS and a
    // proxy's tunnel included; libcurl shares it out among the addresses.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, long(milliseconds(request.timeout)));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_curlMessage);

    m_headers = requestFields(m_target.contentType);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Mozilla/5.0");
    if (m_target.method == HttpMethod::Post || !m_target.body.isEmpty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(m_target.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_target.body.constData());
        if (m_target.method == HttpMethod::Get)
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
    }

    // The proxy is chosen already: libcurl reads no variable of its own.
    curl_easy_setopt(easy, CURLOPT_PROXY, m_target.proxy.url.constData());
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "");
    curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);

    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // The bundle alone (Debian's build also names the directory of the same
    // certificates), so that the multi handle keeps the store read from it:
    // libcurl keeps none for a directory, and reading the bundle costs more
    // than the rest of a request's TLS.
    curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    m_certificates.watch(easy);
    if (!settings.certificateAuthorities.isEmpty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings.certificateAuthorities.constData());
    for (const QByteArray &entry : settings.resolve)
        m_resolve = appended(m_resolve, entry);
    curl_easy_setopt(easy, CURLOPT_RESOLVE, m_resolve);

    // The answer comes as libcurl framed it, still in its content coding;
    // an answer that is no HTTP comes as a body, to be refused with its bytes.
    curl_easy_setopt(easy, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(easy, CURLOPT_HTTP09_ALLOWED, 1L);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Hooks::onHeaderLine);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Hooks::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, &Hooks::onSocketMade);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
}

CurlTransfer::Result CurlTransfer::run() {
    if (m_multi == nullptr || m_easy == nullptr)
        return {httpFailure(HttpFailureKind::OutOfMemory)};
    m_silence.start();
    if (const CURLMcode added = curl_multi_add_handle(m_multi, m_easy); added != CURLM_OK)
        return {failureOfMulti(added, m_target.route)};
    m_wait.wait();
    m_curlTimer.stop();
    m_silence.stop();
    return outcome();
}

void CurlTransfer::stop() {
    m_wait.end(Ending::Stopped);
}

void CurlTransfer::watchSocket(curl_socket_t socket, int what) {
    if (what == CURL_POLL_REMOVE) {
        const auto found = m_watches.find(socket);
        if (found == m_watches.end())
            return;
        for (std::unique_ptr<QSocketNotifier> *notifier :
             {&found->second.read, &found->second.write}) {
            (*notifier)->setEnabled(false);
            (*notifier)->disconnect();
            m_retired.push_back(std::move(*notifier));
        }
        m_watches.erase(found);
        return;
    }
    Watch &watch = m_watches[socket];
    if (!watch.read) {
        watch.read = std::make_unique<QSocketNotifier>(qintptr(socket), QSocketNotifier::Read);
        watch.write = std::make_unique<QSocketNotifier>(qintptr(socket), QSocketNotifier::Write);
        QObject::connect(watch.read.get(), &QSocketNotifier::activated, m_wait.context(),
                         [this, socket] { act(socket, CURL_CSELECT_IN); });
        QObject::connect(watch.write.get(), &QSocketNotifier::activated, m_wait.context(),
                         [this, socket] { act(socket, CURL_CSELECT_OUT); });
    }
    watch.read->setEnabled((what & CURL_POLL_IN) != 0);
    watch.write->setEnabled((what & CURL_POLL_OUT) != 0);
}

void CurlTransfer::act(curl_socket_t socket, int events) {
    if (m_wait.ending())
        return;
    // Any sign of life of a socket is progress: connected, sent or received.
    if (socket != CURL_SOCKET_TIMEOUT)
        m_silence.start();
    if ((events & CURL_CSELECT_IN) != 0 &&
        std::find(m_connections.begin(), m_connections.end(), socket) != m_connections.end())
        m_heardFrom = true;
    int running = 0;
    if (const CURLMcode acted = curl_multi_socket_action(m_multi, socket, events, &running);
        acted != CURLM_OK) {
        // libcurl drives the transfer no further: waiting on would end it as
        // a time-out that never was.
        fail(failureOfMulti(acted, m_target.route));
        m_wait.end(Ending::Done);
        return;
    }
    int left = 0;
    while (const CURLMsg *message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
            m_code = message->data.result;
            m_wait.end(Ending::Done);
        }
    }
}

// The final head is whole: a redirect is followed from here, and a head
// whose framing or coding cannot be read ends the transfer before its body.
bool CurlTransfer::headEnded() {
    const QByteArray location = m_head.redirectTarget();
    if (!location.isEmpty()) {
        m_redirect = location;
        return false;
    }
    if (std::optional<HttpFailure> failure = m_head.framingFailure(m_maxBodySize)) {
        fail(*failure);
        return false;
    }
    switch (m_head.coding()) {
    case ResponseHead::Coding::Identity:
        break;
    case ResponseHead::Coding::Gzip:
        m_decoder = std::make_unique<CompressedBody>(CompressedBody::Format::Gzip, m_maxBodySize);
        break;
    case ResponseHead::Coding::Deflate:
        m_decoder =
            std::make_unique<CompressedBody>(CompressedBody::Format::Deflate, m_maxBodySize);
        break;
    case ResponseHead::Coding::Unsupported:
        refuseBody(failureOver(HttpFailureKind::UnsupportedContentCoding,
                               m_head.value("content-encoding")));
        return false;
    }
    return true;
}

bool CurlTransfer::receiveBody(QByteArrayView bytes) {
    // Bytes before any status line: libcurl took the answer for HTTP/0.9.
    if (!m_head.statusSeen()) {
        constexpr qsizetype opening = 5; // as much as "HTTP/"
        fail(failureOver(HttpFailureKind::NotHttp, bytes.first(std::min(bytes.size(), opening))));
        return false;
    }
    m_received += bytes.size();
    if (m_received > m_maxBodySize) {
        fail(failureAt(HttpFailureKind::TooLarge, m_maxBodySize));
        return false;
    }
    if (!m_decoder) {
        m_body.append(bytes);
        return true;
    }
    if (std::optional<HttpFailure> failure = m_decoder->feed(bytes, m_body)) {
        refuseBody(*failure);
        return false;
    }
    return true;
}

void CurlTransfer::fail(HttpFailure failure) {
    m_failure = std::move(failure);
    m_body.clear();
    m_decoder.reset();
}

// The status is judged before the body: a 404 is a 404 whatever its body,
// and only a 200 fails for want of one.
void CurlTransfer::refuseBody(HttpFailure failure) {
    if (m_head.status() == 200) {
        fail(std::move(failure));
        return;
    }
    m_statusOnly = true;
    m_body.clear();
    m_decoder.reset();
}

CurlTransfer::Result CurlTransfer::outcome() {
    // Not done: stopped, timed out, or the application is quitting and has
    // ended every event loop.
    if (m_wait.ending() == Ending::TimedOut)
        return {timedOut(m_target.route)};
    if (m_wait.ending() != Ending::Done)
        return {httpFailure(HttpFailureKind::Aborted)};
    if (!m_failure && !m_redirect && !m_statusOnly)
        finish();
    const int status = m_head.status();
    if (m_failure)
        return {*m_failure};
    if (m_redirect)
        return {HttpResponse{}, Redirect{status, *m_redirect}};
    const QByteArray contentType = m_head.value("content-type");
    if (m_statusOnly)
        return {HttpResponse{status, {}, contentType}};
    return {HttpResponse{status, m_body.take(), contentType}};
}

// What libcurl made of the end, and the end of a compressed body.
void CurlTransfer::finish() {
    // libcurl takes a head cut short by the close for a whole answer.
    if (*m_code != CURLE_OK || !m_head.isComplete()) {
        fail(failureOfTransfer());
        return;
    }
    if (m_decoder) {
        if (std::optional<HttpFailure> failure = m_decoder->finish())
            refuseBody(*failure);
    }
}

HttpFailure CurlTransfer::failureOfTransfer() {
    TransferEnd end;
    end.code = *m_code == CURLE_OK ? CURLE_PARTIAL_FILE : *m_code;
    end.message = QString::fromUtf8(m_curlMessage);
    curl_easy_getinfo(m_easy, CURLINFO_OS_ERRNO, &end.osErrno);
    curl_easy_getinfo(m_easy, CURLINFO_SSL_VERIFYRESULT, &end.verifyResult);
    curl_easy_getinfo(m_easy, CURLINFO_HTTP_CONNECTCODE, &end.connectStatus);
    long headBytes = 0;
    curl_easy_getinfo(m_easy, CURLINFO_HEADER_SIZE, &headBytes);
    end.headBytes = headBytes;
    end.tlsIssues = m_certificates.issues();
    end.headComplete = m_head.isComplete();
    end.chunked = m_head.isChunked();
    end.contentLength = m_head.contentLength();
    end.received = m_received;
    end.heardFrom = m_heardFrom;
    return failureOf(end, m_target.route);
}

} // namespace platform
