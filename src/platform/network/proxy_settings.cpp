// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/proxy_settings.h"

#include "platform/network/curl_url.h"
#include "platform/network/http_syntax.h"

#include <QHostAddress>

#include <initializer_list>
#include <optional>

namespace platform {

namespace {

// The first of the variables that is set, empty or not.
std::optional<QByteArray> firstSet(std::initializer_list<const char *> names) {
    for (const char *name : names) {
        if (qEnvironmentVariableIsSet(name))
            return qgetenv(name);
    }
    return std::nullopt;
}

// "host:port" of the proxy, read as libcurl reads it: http when it names no
// scheme, port 443 for an https proxy and 1080 for any other when it names none.
QString shown(const QByteArray &proxy) {
    const CurlUrl url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, proxy.constData(),
                             CURLU_GUESS_SCHEME | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        // Not even a proxy address: shown without what a user name may be.
        return QString::fromUtf8(proxy.sliced(proxy.lastIndexOf('@') + 1));
    }
    QString port = urlPart(url.get(), CURLUPART_PORT);
    if (port.isEmpty())
        port = urlPart(url.get(), CURLUPART_SCHEME) == u"https" ? QStringLiteral("443")
                                                                : QStringLiteral("1080");
    return urlPart(url.get(), CURLUPART_HOST) + u':' + port;
}

// The names of the list, which commas or blanks separate.
QList<QByteArrayView> tokens(QByteArrayView list) {
    QList<QByteArrayView> found;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= list.size(); ++at) {
        if (at == list.size() || list[at] == ',' || http_syntax::isBlank(list[at])) {
            if (at > start)
                found.append(list.sliced(start, at - start));
            start = at + 1;
        }
    }
    return found;
}

// An address exempts itself, or its network with a prefix length; a length
// of 0 counts as none, as libcurl counts it.
bool addressMatches(const QHostAddress &host, QByteArrayView token) {
    const QString text = QString::fromLatin1(token);
    const auto [network, length] = QHostAddress::parseSubnet(text);
    if (!network.isNull() && length > 0)
        return host.isInSubnet(network, length);
    return host.isEqual(QHostAddress(text.section(u'/', 0, 0)));
}

// A name exempts itself and the names under it.
bool nameMatches(QStringView host, QByteArrayView token) {
    QString name = QString::fromLatin1(token);
    if (name.endsWith(u'.'))
        name.chop(1);
    if (name.startsWith(u'.'))
        name.remove(0, 1);
    if (name.isEmpty())
        return false;
    if (host.compare(name, Qt::CaseInsensitive) == 0)
        return true;
    return host.size() > name.size() && host[host.size() - name.size() - 1] == u'.' &&
           host.right(name.size()).compare(name, Qt::CaseInsensitive) == 0;
}

} // namespace

bool exemptFromProxy(const QString &host, QByteArrayView noProxy) {
    if (noProxy == "*")
        return true;
    QString name = host;
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.sliced(1, name.size() - 2);
    const QHostAddress address(name);
    if (address.isNull() && name.endsWith(u'.'))
        name.chop(1);
    for (const QByteArrayView token : tokens(noProxy)) {
        if (address.isNull() ? nameMatches(name, token) : addressMatches(address, token))
            return true;
    }
    return false;
}

Proxy proxyFor(QByteArrayView scheme, const QString &host) {
    const std::optional<QByteArray> noProxy = firstSet({"no_proxy", "NO_PROXY"});
    if (noProxy && exemptFromProxy(host, *noProxy))
        return {};
    std::optional<QByteArray> proxy =
        scheme == "https" ? firstSet({"https_proxy", "HTTPS_PROXY"}) : firstSet({"http_proxy"});
    if (!proxy)
        proxy = firstSet({"all_proxy", "ALL_PROXY"});
    if (!proxy || proxy->isEmpty())
        return {};
    return {*proxy, shown(*proxy)};
}

} // namespace platform
