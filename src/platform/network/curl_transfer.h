// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"
#include "platform/local_wait.h"
#include "platform/network/body_pieces.h"
#include "platform/network/certificate_check.h"
#include "platform/network/http_failures.h"
#include "platform/network/proxy_settings.h"
#include "platform/network/response_head.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QSocketNotifier>
#include <QTimer>

#include <curl/curl.h>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

class CompressedBody;

/// What the tests change in how requests reach their servers; the program
/// changes nothing.
struct CurlTestSettings {
    /// Names resolved as these say ("host:port:address[,address...]", as
    /// CURLOPT_RESOLVE takes them) instead of by the system's resolver.
    QByteArrayList resolve;
    /// A PEM file of the authorities to trust instead of the system's.
    QByteArray certificateAuthorities;
};

/// One request and its answer, made by libcurl through its multi interface
/// on Qt's event loop: a socket notifier for each of its sockets, a timer for
/// its time-outs, and a local event loop to wait in, so that the window keeps
/// painting and stop() ends the request at once, a name being resolved
/// included. Its easy handle is made for it and cleaned up with it, in a
/// multi handle that outlives it and keeps only the certificate store: the
/// connection is closed, an address it resolved is stale at once, and no TLS
/// session or cookie is kept, so none of them outlives it.
///
/// libcurl carries the connection, TLS and the HTTP/1.1 framing; the checks
/// where it is loose, or bounds only in some of its builds, are made here:
/// the head's size, every Content-Length, the transfer and content codings,
/// the body's size as it comes, and gzip and deflate bodies inflated with
/// their end checked (libcurl reads a cut stream as a page).
/// A redirect is not followed but handed back.
class CurlTransfer {
public:
    struct Target {
        /// The address, parsed; it must outlive the transfer.
        CURLU *url = nullptr;
        HttpMethod method = HttpMethod::Get;
        QByteArray body;
        QByteArray contentType;
        Proxy proxy;
        Route route;
    };

    /// A redirect's status and its Location, as it came: the request goes on there.
    struct Redirect {
        int status = 0;
        QByteArray location;
    };

    /// What the transfer came to.
    struct Result {
        HttpOutcome outcome;
        std::optional<Redirect> redirect = std::nullopt;
    };

    /// A transfer in `multi`, which is in no other transfer while this one
    /// lives, and outlives it.
    CurlTransfer(const Target &target, const HttpRequest &request, CURLM *multi,
                 const CurlTestSettings &settings);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer &) = delete;
    CurlTransfer &operator=(const CurlTransfer &) = delete;

    /// Waits for the answer, or for stop().
    Result run();
    /// Ends the transfer: run() returns an Aborted failure.
    void stop();

private:
    struct Watch {
        std::unique_ptr<QSocketNotifier> read;
        std::unique_ptr<QSocketNotifier> write;
    };
    struct Hooks;
    enum class Ending { Done, Stopped, TimedOut };

    void configure(const HttpRequest &request, const CurlTestSettings &settings);
    void watchSocket(curl_socket_t socket, int what);
    void act(curl_socket_t socket, int events);
    bool headEnded();
    bool receiveBody(QByteArrayView bytes);
    void fail(HttpFailure failure);
    void refuseBody(HttpFailure failure);
    Result outcome();
    void finish();
    HttpFailure failureOfTransfer();

    Target m_target;
    qint64 m_maxBodySize;
    CURLM *m_multi = nullptr;
    CURL *m_easy = nullptr;
    curl_slist *m_headers = nullptr;
    curl_slist *m_resolve = nullptr;
    char m_curlMessage[CURL_ERROR_SIZE] = {};
    CertificateCheck m_certificates;

    LocalWait<Ending> m_wait;
    QTimer m_curlTimer;
    /// Bounds the time without progress: restarted by every socket event.
    QTimer m_silence;
    std::map<curl_socket_t, Watch> m_watches;
    /// The sockets made for connections (not the resolver's), and whether
    /// any of them had anything to read: the server or proxy sent a byte.
    std::vector<curl_socket_t> m_connections;
    bool m_heardFrom = false;
    /// Notifiers of sockets libcurl is done with, kept until the transfer
    /// ends, as one of them may be emitting.
    std::vector<std::unique_ptr<QSocketNotifier>> m_retired;

    ResponseHead m_head;
    /// Bytes of every head line and trailer line so far.
    qint64 m_headBytes = 0;
    std::unique_ptr<CompressedBody> m_decoder;
    BodyPieces m_body;
    qint64 m_received = 0;

    // How it ended; libcurl's code once it is done.
    std::optional<CURLcode> m_code;
    std::optional<HttpFailure> m_failure;
    std::optional<QByteArray> m_redirect;
    /// A status other than 200 whose body cannot be decoded: the status alone
    /// is the answer.
    bool m_statusOnly = false;
};

} // namespace platform
