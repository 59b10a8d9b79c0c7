// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QByteArray>
#include <QUrl>

class QEventLoop;

namespace platform {

/// HttpClient over a socket of its own for each request (TLS for https),
/// waiting in a local event loop so that the window keeps painting. HTTP/1.1,
/// one request per connection ("Connection: close"), no cookies, no cache.
/// The answer is read by HttpResponseReader, which checks its framing and
/// coding, so an answer that arrived broken is a failure, never a page.
class QtHttpClient final : public HttpClient {
public:
    QtHttpClient() = default;
    ~QtHttpClient() override;

    HttpOutcome send(const HttpRequest &request) override;
    void abort() override;

private:
    /// One request of a chain of redirects.
    struct Hop {
        QUrl url;
        HttpMethod method = HttpMethod::Get;
        QByteArray body;
        QByteArray contentType;
    };
    struct Answer;

    HttpOutcome follow(const HttpRequest &request, Hop hop);
    Answer exchange(const Hop &hop, const HttpRequest &request);

    bool m_busy = false;
    bool m_aborted = false;
    /// Set while a request waits; abort() quits it.
    QEventLoop *m_waiting = nullptr;
};

} // namespace platform
