// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/http_failures.h"

#include "platform/network/response_head.h"

#include <cerrno>
#include <openssl/x509_vfy.h>

namespace platform {

namespace {

HttpFailure withMessage(HttpFailure failure, const TransferEnd &end) {
    failure.libraryMessage = end.message;
    return failure;
}

HttpFailureKind connectFailureKind(long osErrno) {
    switch (osErrno) {
    case ECONNREFUSED:
        return HttpFailureKind::ConnectionRefused;
    case EACCES:
    case EPERM:
    case EMFILE:
    case ENFILE:
    case ENOBUFS:
    case ENOMEM:
    case EADDRINUSE:
    case EADDRNOTAVAIL:
    case EAFNOSUPPORT:
        return HttpFailureKind::NoSocket;
    default:
        return HttpFailureKind::NetworkFailed;
    }
}

// The connection ended before the answer was whole: where in the answer
// tells which failure it is.
HttpFailure cutShort(const TransferEnd &end) {
    if (!end.headComplete) {
        HttpFailure cut = httpFailure(HttpFailureKind::HeadCutShort);
        cut.received = end.headBytes;
        return cut;
    }
    if (end.chunked)
        return httpFailure(HttpFailureKind::UnfinishedChunks);
    HttpFailure cut = httpFailure(HttpFailureKind::BodyCutShort);
    cut.expected = end.contentLength.value_or(0);
    cut.received = end.received;
    return cut;
}

// CURLE_RECV_ERROR stands for several failures; what came before it tells them apart.
HttpFailure receiveFailure(const TransferEnd &end, const Route &route) {
    if (end.connectStatus != 0 && end.connectStatus / 100 != 2) {
        HttpFailure refused = failureFor(HttpFailureKind::ProxyRefusedTunnel, route.proxy);
        refused.proxyStatus = int(end.connectStatus);
        return refused;
    }
    // Some builds of libcurl bound the whole head too, and may refuse the
    // line past the client's bound before the client sees it.
    if (!end.headComplete && end.headBytes > maxHeadBytes)
        return failureAt(HttpFailureKind::HeadTooLarge, maxHeadBytes);
    if (end.osErrno != 0)
        return cutShort(end);
    if (end.headComplete && end.chunked)
        return withMessage(httpFailure(HttpFailureKind::BrokenChunks), end);
    return withMessage(failureFor(HttpFailureKind::SocketFailed, route.server), end);
}

// What refused a certificate when the check found no problem of its own.
TlsProblem verdictOf(const TransferEnd &end) {
    // libcurl holds X509_V_ERR_UNSPECIFIED until OpenSSL's verdict is in.
    if (end.verifyResult > X509_V_ERR_UNSPECIFIED)
        return tlsProblemOf(end.verifyResult);
    // A chain that checked out and was still refused: libcurl's own check of
    // the host name against the certificate's names, made first, failed.
    return TlsProblem::HostNameMismatch;
}

// The certificate's problems as the check found them; without any, `problem`
// where libcurl's code names one, else OpenSSL's verdict.
HttpFailure certificateFailure(const TransferEnd &end, const Route &route,
                               std::optional<TlsProblem> problem = std::nullopt) {
    HttpFailure failure = failureFor(HttpFailureKind::TlsCertificate, route.server);
    failure.tlsIssues = end.tlsIssues;
    if (failure.tlsIssues.isEmpty())
        failure.tlsIssues.append({problem.value_or(verdictOf(end)), {}});
    return failure;
}

} // namespace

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

HttpFailure timedOut(const Route &route) {
    HttpFailure failure = failureFor(HttpFailureKind::TimedOut, route.server);
    failure.limit = route.timeout;
    return failure;
}

HttpFailure failureOf(const TransferEnd &end, const Route &route) {
    using Kind = HttpFailureKind;
    switch (end.code) {
    case CURLE_COULDNT_RESOLVE_PROXY:
        return failureFor(Kind::ProxyNotFound, route.proxy);
    case CURLE_COULDNT_RESOLVE_HOST:
        return failureFor(Kind::HostNotFound, route.host);
    case CURLE_COULDNT_CONNECT:
        // With a proxy, the proxy is all that a request connects to.
        if (!route.proxy.isEmpty())
            return failureFor(Kind::ProxyUnreachable, route.proxy);
        return failureFor(connectFailureKind(end.osErrno), route.server);
    case CURLE_INTERFACE_FAILED:
        return failureFor(Kind::NoSocket, route.server);
    case CURLE_OPERATION_TIMEDOUT:
        // libcurl's bound on making the connection, the name, TLS and a
        // proxy's tunnel included: silence, unless the other side kept sending.
        if (end.heardFrom)
            return withMessage(failureFor(Kind::SocketFailed, route.server), end);
        return timedOut(route);
    case CURLE_SEND_ERROR:
        return failureFor(Kind::NetworkFailed, route.server);
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return cutShort(end);
    case CURLE_RECV_ERROR:
        return receiveFailure(end, route);
    case CURLE_OUT_OF_MEMORY:
        // A header line past CURL_MAX_HTTP_HEADER is refused as want of memory.
        if (end.headComplete)
            return httpFailure(Kind::OutOfMemory);
        return failureAt(Kind::HeadTooLarge, maxHeadBytes);
    case CURLE_UNSUPPORTED_PROTOCOL:
        // The address was checked before: it is the answer that is no HTTP.
        return withMessage(httpFailure(Kind::NotHttp), end);
    case CURLE_WEIRD_SERVER_REPLY:
        return withMessage(httpFailure(Kind::MalformedHead), end);
    case CURLE_URL_MALFORMAT:
        return failureFor(Kind::InvalidAddress, route.server);
    case CURLE_PEER_FAILED_VERIFICATION:
        return certificateFailure(end, route);
    case CURLE_SSL_CONNECT_ERROR:
        if (!end.tlsIssues.isEmpty())
            return certificateFailure(end, route);
        return failureFor(Kind::TlsHandshakeFailed, route.server);
    case CURLE_SSL_ISSUER_ERROR:
        return certificateFailure(end, route, TlsProblem::InvalidIssuer);
    case CURLE_SSL_INVALIDCERTSTATUS:
        return certificateFailure(end, route, TlsProblem::StatusCheckFailed);
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return certificateFailure(end, route, TlsProblem::Rejected);
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CLIENTCERT:
        return failureFor(Kind::TlsHandshakeFailed, route.server);
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
        return failureFor(Kind::TlsUnavailable, route.server);
    case CURLE_PROXY:
        return withMessage(failureFor(Kind::ProxyFailed, route.proxy), end);
    default:
        return withMessage(failureFor(Kind::SocketFailed, route.server), end);
    }
}

HttpFailure failureOfMulti(CURLMcode code, const Route &route) {
    if (code == CURLM_OUT_OF_MEMORY)
        return httpFailure(HttpFailureKind::OutOfMemory);
    HttpFailure failure = failureFor(HttpFailureKind::SocketFailed, route.server);
    failure.libraryMessage = QString::fromUtf8(curl_multi_strerror(code));
    return failure;
}

TlsProblem tlsProblemOf(long x509Error) {
    switch (x509Error) {
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return TlsProblem::Expired;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return TlsProblem::NotYetValid;
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
        return TlsProblem::SelfSigned;
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
        return TlsProblem::SelfSignedInChain;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
    case X509_V_ERR_CERT_UNTRUSTED:
        return TlsProblem::UntrustedIssuer;
    case X509_V_ERR_INVALID_CA:
    case X509_V_ERR_INVALID_NON_CA:
        return TlsProblem::InvalidIssuer;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return TlsProblem::HostNameMismatch;
    case X509_V_ERR_CERT_REVOKED:
        return TlsProblem::Revoked;
    case X509_V_ERR_UNABLE_TO_DECRYPT_CERT_SIGNATURE:
    case X509_V_ERR_UNABLE_TO_DECODE_ISSUER_PUBLIC_KEY:
    case X509_V_ERR_CERT_SIGNATURE_FAILURE:
        return TlsProblem::BadSignature;
    case X509_V_ERR_ERROR_IN_CERT_NOT_BEFORE_FIELD:
    case X509_V_ERR_ERROR_IN_CERT_NOT_AFTER_FIELD:
        return TlsProblem::InvalidValidityDates;
    case X509_V_ERR_CERT_CHAIN_TOO_LONG:
    case X509_V_ERR_PATH_LENGTH_EXCEEDED:
    case X509_V_ERR_SUBJECT_ISSUER_MISMATCH:
    case X509_V_ERR_AKID_SKID_MISMATCH:
    case X509_V_ERR_AKID_ISSUER_SERIAL_MISMATCH:
        return TlsProblem::InvalidChain;
    case X509_V_ERR_INVALID_PURPOSE:
        return TlsProblem::WrongPurpose;
    case X509_V_ERR_CERT_REJECTED:
        return TlsProblem::Rejected;
    case X509_V_ERR_EE_KEY_TOO_SMALL:
    case X509_V_ERR_CA_KEY_TOO_SMALL:
    case X509_V_ERR_CA_MD_TOO_WEAK:
        return TlsProblem::TooWeak;
    case X509_V_ERR_UNABLE_TO_GET_CRL:
    case X509_V_ERR_OCSP_CERT_UNKNOWN:
        return TlsProblem::StatusUnknown;
    case X509_V_ERR_CRL_HAS_EXPIRED:
    case X509_V_ERR_CRL_NOT_YET_VALID:
    case X509_V_ERR_CRL_SIGNATURE_FAILURE:
    case X509_V_ERR_UNABLE_TO_DECRYPT_CRL_SIGNATURE:
    case X509_V_ERR_OCSP_VERIFY_NEEDED:
    case X509_V_ERR_OCSP_VERIFY_FAILED:
        return TlsProblem::StatusCheckFailed;
    default:
        return TlsProblem::Unspecified;
    }
}

} // namespace platform
