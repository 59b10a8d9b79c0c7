// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QAbstractSocket>
#include <QByteArrayView>
#include <QList>
#include <QSslError>
#include <QString>

namespace platform {

/// A failure of `kind` without detail.
inline HttpFailure httpFailure(HttpFailureKind kind) {
    HttpFailure failure;
    failure.kind = kind;
    return failure;
}

/// A failure of `kind` over what the server sent, as much of it as a failure keeps.
HttpFailure failureOver(HttpFailureKind kind, QByteArrayView sent);

/// A failure of `kind` that passed `limit`.
HttpFailure failureAt(HttpFailureKind kind, qint64 limit);

/// A failure of `kind` about `address`, kept to its first 1000 characters, as
/// it may come from the server.
HttpFailure failureFor(HttpFailureKind kind, const QString &address);

/// The failure that a socket's `error` is: with the `server` ("host:port"),
/// or the `host` alone when the name has no address; a handshake refused for
/// `certificateErrors` names their problems.
HttpFailure socketFailure(QAbstractSocket::SocketError error, const QString &host,
                          const QString &server, const QList<QSslError> &certificateErrors);

/// The kind of failure that a socket's error is.
HttpFailureKind kindOf(QAbstractSocket::SocketError error);

/// The problem that an error of the TLS library names.
TlsProblem tlsProblemOf(QSslError::SslError error);

/// The issues of a failed handshake's errors, each problem once, in order.
QList<TlsIssue> tlsIssuesOf(const QList<QSslError> &errors);

} // namespace platform
