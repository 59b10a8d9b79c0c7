// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QByteArray>
#include <QUrl>

namespace platform {

/// The port of `url`'s scheme when the address gives none.
int defaultPort(const QUrl &url);

/// One HTTP/1.1 request for `url` as it goes on the wire: the request line,
/// the header fields a browser would send (asking for a compressed answer and
/// the system's language, and for the connection to close after it), then
/// the body.
QByteArray requestBytes(const QUrl &url, HttpMethod method, const QByteArray &body,
                        const QByteArray &contentType);

} // namespace platform
