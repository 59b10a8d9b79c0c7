// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"
#include "platform/network/curl_transfer.h"
#include "platform/network/curl_url.h"

#include <QString>
#include <QStringList>

namespace platform {

/// HttpClient over libcurl, one transfer per request and per redirect
/// (CurlTransfer), waiting in a local event loop so that the window keeps
/// painting. libcurl connects as the field does: IPv6 and IPv4 side by side
/// (Happy Eyeballs), through the proxy the environment names, TLS checked
/// against the system's certificates. HTTP/1.1, "Connection: close", no
/// cookies, no cache. Redirects are followed here, on the web only and never
/// from https down to http, ten at most.
///
/// Every transfer is made in the client's one multi handle, which keeps the
/// certificate store alone from one request to the next: read once, not at
/// every TLS connection. No connection, TLS session, address or cookie is
/// kept there (CurlTransfer sets each request so).
class CurlHttpClient final : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;

    HttpOutcome send(const HttpRequest &request) override;
    void abort() override;

    /// For tests: resolves names as `entries` say ("host:port:address[,...]",
    /// an IPv6 address in brackets) instead of asking the system; the entries
    /// given before no longer count.
    void resolveForTests(const QStringList &entries);
    /// For tests: trusts the authorities in the PEM file at `path` instead of
    /// the system's.
    void trustForTests(const QString &path);

private:
    HttpOutcome follow(const HttpRequest &request, CURLU *url);
    CurlTransfer::Result exchange(const HttpRequest &request, CURLU *url, HttpMethod method,
                                  const QByteArray &body, const QByteArray &contentType);

    CurlMulti m_multi;
    CurlTestSettings m_testSettings;
    bool m_busy = false;
    bool m_aborted = false;
    /// Set while a transfer runs; abort() stops it.
    CurlTransfer *m_transfer = nullptr;
};

} // namespace platform
