// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

/// The proxy that one request goes through.
struct Proxy {
    /// As libcurl takes it (CURLOPT_PROXY): empty for a direct connection.
    QByteArray url;
    /// The proxy as "host:port", for messages: never a user name or password.
    QString shown;
};

/// The proxy that the platform's proxy settings name for a request to `host`
/// over `scheme` ("http" or "https"), read from the environment as libcurl
/// reads it: http_proxy for http (never HTTP_PROXY, which a web server's CGI
/// environment lets a client set), https_proxy or HTTPS_PROXY for https, else
/// all_proxy or ALL_PROXY; none for a host that no_proxy or NO_PROXY exempts.
/// A variable that is set but empty means no proxy.
Proxy proxyFor(QByteArrayView scheme, const QString &host);

/// Whether `noProxy`, a list of names separated by commas or blanks, exempts
/// `host` from the proxy: "*" exempts every host; a name exempts itself and
/// the names under it (a leading dot changes nothing); an address exempts
/// itself, and with a prefix length ("10.0.0.0/8", "fd00::/8") its network.
/// Letter case and a trailing dot do not count.
bool exemptFromProxy(const QString &host, QByteArrayView noProxy);

} // namespace platform
