// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/http_request_bytes.h"

#include <QLocale>

namespace platform {

namespace {

QByteArray hostField(const QUrl &url) {
    const QString host = url.host(QUrl::FullyEncoded);
    // A colon in the host means an IPv6 address, which needs brackets to stand apart from the
    // port: "[::1]:8080".
    QByteArray field = host.contains(u':') ? '[' + host.toLatin1() + ']' : host.toLatin1();
    // QUrl gives -1 for a port the address leaves out; one that merely repeats the scheme's
    // default is left out too.
    if (url.port() != -1 && url.port() != defaultPort(url))
        field += ':' + QByteArray::number(url.port());
    return field;
}

// The system's language first, then English, then anything, as browsers ask.
QByteArray acceptedLanguages() {
    const QString system = QLocale::system().name().replace(u'_', u'-');
    // The "C" locale names no language, so English leads.
    if (system == u"C")
        return "en,*";
    // English is not listed twice: "en_US" gives "en-US,*", while "de_DE" gives "de-DE,en,*".
    if (system.startsWith(u"en-"))
        return system.toLatin1() + ",*";
    return system.toLatin1() + ",en,*";
}

} // namespace

int defaultPort(const QUrl &url) {
    return url.scheme() == u"https" ? 443 : 80;
}

QByteArray requestBytes(const QUrl &url, HttpMethod method, const QByteArray &body,
                        const QByteArray &contentType) {
    QByteArray target =
        url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    // The request line needs a path, which an address may lack: "?q=1" becomes "/?q=1".
    if (!target.startsWith('/'))
        target.prepend('/');
    QByteArray text = (method == HttpMethod::Get ? "GET " : "POST ") + target + " HTTP/1.1\r\n";
    text += "Host: " + hostField(url) + "\r\n";
    text += "User-Agent: Mozilla/5.0\r\n";
    text += "Accept-Encoding: gzip, deflate\r\n";
    text += "Accept-Language: " + acceptedLanguages() + "\r\n";
    text += "Connection: close\r\n";
    if (!contentType.isEmpty())
        text += "Content-Type: " + contentType + "\r\n";
    // A POST states its length even when empty, as "Content-Length: 0"; a GET without a body sends
    // no such field.
    if (!body.isEmpty() || method == HttpMethod::Post)
        text += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return text + "\r\n" + body;
}

} // namespace platform
