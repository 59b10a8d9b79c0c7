// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/http_failures.h"

#include <QSslCertificate>

namespace platform {

HttpFailure failureOver(HttpFailureKind kind, QByteArrayView sent) {
    HttpFailure failure = httpFailure(kind);
    failure.excerpt = sent.first(std::min(sent.size(), HttpFailure::excerptSize)).toByteArray();
    return failure;
}

HttpFailure failureAt(HttpFailureKind kind, qint64 limit) {
    HttpFailure failure = httpFailure(kind);
    failure.limit = limit;
    return failure;
}

HttpFailure failureFor(HttpFailureKind kind, const QString &address) {
    constexpr qsizetype kept = 1000;
    HttpFailure failure = httpFailure(kind);
    failure.address = address.first(std::min(address.size(), kept));
    return failure;
}

// A refused handshake is the certificate's fault when the TLS library found a
// problem with it.
HttpFailure socketFailure(QAbstractSocket::SocketError error, const QString &host,
                          const QString &server, const QList<QSslError> &certificateErrors) {
    const HttpFailureKind kind = kindOf(error);
    if (kind == HttpFailureKind::HostNotFound)
        return failureFor(kind, host);
    HttpFailure failure = failureFor(kind, server);
    if (kind == HttpFailureKind::TlsHandshakeFailed && !certificateErrors.isEmpty()) {
        failure.kind = HttpFailureKind::TlsCertificate;
        failure.tlsIssues = tlsIssuesOf(certificateErrors);
    }
    return failure;
}

HttpFailureKind kindOf(QAbstractSocket::SocketError error) {
    using Socket = QAbstractSocket;
    switch (error) {
    case Socket::ConnectionRefusedError:
        return HttpFailureKind::ConnectionRefused;
    case Socket::RemoteHostClosedError:
        // Before the answer's head was whole; the answer reader tells the rest.
        return HttpFailureKind::HeadCutShort;
    case Socket::HostNotFoundError:
        return HttpFailureKind::HostNotFound;
    case Socket::SocketTimeoutError:
        return HttpFailureKind::TimedOut;
    case Socket::NetworkError:
        return HttpFailureKind::NetworkFailed;
    case Socket::SocketAccessError:
    case Socket::SocketResourceError:
    case Socket::AddressInUseError:
    case Socket::SocketAddressNotAvailableError:
        return HttpFailureKind::NoSocket;
    case Socket::ProxyAuthenticationRequiredError:
    case Socket::ProxyConnectionRefusedError:
    case Socket::ProxyConnectionClosedError:
    case Socket::ProxyConnectionTimeoutError:
    case Socket::ProxyNotFoundError:
    case Socket::ProxyProtocolError:
        return HttpFailureKind::ProxyFailed;
    case Socket::SslHandshakeFailedError:
        return HttpFailureKind::TlsHandshakeFailed;
    case Socket::SslInternalError:
    case Socket::SslInvalidUserDataError:
        return HttpFailureKind::TlsUnavailable;
    case Socket::DatagramTooLargeError:
    case Socket::UnsupportedSocketOperationError:
    case Socket::UnfinishedSocketOperationError:
    case Socket::OperationError:
    case Socket::TemporaryError:
    case Socket::UnknownSocketError:
        break;
    }
    return HttpFailureKind::SocketFailed;
}

TlsProblem tlsProblemOf(QSslError::SslError error) {
    switch (error) {
    case QSslError::CertificateExpired:
        return TlsProblem::Expired;
    case QSslError::CertificateNotYetValid:
        return TlsProblem::NotYetValid;
    case QSslError::SelfSignedCertificate:
        return TlsProblem::SelfSigned;
    case QSslError::SelfSignedCertificateInChain:
        return TlsProblem::SelfSignedInChain;
    case QSslError::UnableToGetIssuerCertificate:
    case QSslError::UnableToGetLocalIssuerCertificate:
    case QSslError::UnableToVerifyFirstCertificate:
    case QSslError::CertificateUntrusted:
        return TlsProblem::UntrustedIssuer;
    case QSslError::InvalidCaCertificate:
        return TlsProblem::InvalidIssuer;
    case QSslError::HostNameMismatch:
        return TlsProblem::HostNameMismatch;
    case QSslError::CertificateRevoked:
        return TlsProblem::Revoked;
    case QSslError::CertificateBlacklisted:
        return TlsProblem::Blocked;
    case QSslError::UnableToDecryptCertificateSignature:
    case QSslError::UnableToDecodeIssuerPublicKey:
    case QSslError::CertificateSignatureFailed:
        return TlsProblem::BadSignature;
    case QSslError::InvalidNotBeforeField:
    case QSslError::InvalidNotAfterField:
        return TlsProblem::InvalidValidityDates;
    case QSslError::PathLengthExceeded:
    case QSslError::SubjectIssuerMismatch:
    case QSslError::AuthorityIssuerSerialNumberMismatch:
        return TlsProblem::InvalidChain;
    case QSslError::InvalidPurpose:
        return TlsProblem::WrongPurpose;
    case QSslError::CertificateRejected:
        return TlsProblem::Rejected;
    case QSslError::NoPeerCertificate:
        return TlsProblem::NoCertificate;
    case QSslError::CertificateStatusUnknown:
    case QSslError::OcspNoResponseFound:
    case QSslError::OcspResponseCertIdUnknown:
    case QSslError::OcspStatusUnknown:
        return TlsProblem::StatusUnknown;
    case QSslError::OcspMalformedRequest:
    case QSslError::OcspMalformedResponse:
    case QSslError::OcspInternalError:
    case QSslError::OcspTryLater:
    case QSslError::OcspSigRequred:
    case QSslError::OcspUnauthorized:
    case QSslError::OcspResponseCannotBeTrusted:
    case QSslError::OcspResponseExpired:
        return TlsProblem::StatusCheckFailed;
    case QSslError::NoSslSupport:
        return TlsProblem::NoTlsSupport;
    case QSslError::NoError:
    case QSslError::UnspecifiedError:
        break;
    }
    return TlsProblem::Unspecified;
}

QList<TlsIssue> tlsIssuesOf(const QList<QSslError> &errors) {
    QList<TlsIssue> issues;
    for (const QSslError &error : errors) {
        TlsIssue issue{tlsProblemOf(error.error()), {}};
        if (issue.problem == TlsProblem::Expired)
            issue.date = error.certificate().expiryDate();
        else if (issue.problem == TlsProblem::NotYetValid)
            issue.date = error.certificate().effectiveDate();
        const bool known = std::any_of(issues.begin(), issues.end(), [&](const TlsIssue &seen) {
            return seen.problem == issue.problem;
        });
        if (!known)
            issues.append(issue);
    }
    return issues;
}

} // namespace platform
