// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/certificate_check.h"

#include "platform/network/http_failures.h"

#include <QDateTime>

#include <ctime>
#include <openssl/ssl.h>
#include <openssl/x509.h>

namespace platform {

namespace {

// Where the check of a context finds the CertificateCheck it reports to.
int checkIndex() {
    static const int index = SSL_CTX_get_ex_new_index(0, nullptr, nullptr, nullptr, nullptr);
    return index;
}

QDateTime dateOf(const ASN1_TIME *time) {
    std::tm parts{};
    if (time == nullptr || ASN1_TIME_to_tm(time, &parts) != 1)
        return {};
    return QDateTime(QDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday),
                     QTime(parts.tm_hour, parts.tm_min, parts.tm_sec), Qt::UTC);
}

} // namespace

struct CertificateCheckHooks {
    // OpenSSL calls this for each certificate of the chain; its verdict
    // stands, so libcurl refuses what it would refuse without the hook.
    static int onVerify(int verdict, X509_STORE_CTX *store) {
        if (verdict == 1)
            return verdict;
        const auto *ssl = static_cast<const SSL *>(
            X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
        auto *check = ssl == nullptr ? nullptr
                                     : static_cast<CertificateCheck *>(
                                           SSL_CTX_get_ex_data(SSL_get_SSL_CTX(ssl), checkIndex()));
        if (check == nullptr)
            return verdict;
        TlsIssue issue{tlsProblemOf(X509_STORE_CTX_get_error(store)), {}};
        const X509 *certificate = X509_STORE_CTX_get_current_cert(store);
        if (certificate != nullptr && issue.problem == TlsProblem::Expired)
            issue.date = dateOf(X509_get0_notAfter(certificate));
        else if (certificate != nullptr && issue.problem == TlsProblem::NotYetValid)
            issue.date = dateOf(X509_get0_notBefore(certificate));
        check->add(issue);
        return verdict;
    }

    // libcurl hands over each new OpenSSL context before its handshake.
    static CURLcode onContext(CURL *, void *context, void *check) {
        auto *ssl = static_cast<SSL_CTX *>(context);
        SSL_CTX_set_ex_data(ssl, checkIndex(), check);
        SSL_CTX_set_verify(ssl, SSL_CTX_get_verify_mode(ssl), &onVerify);
        return CURLE_OK;
    }
};

void CertificateCheck::watch(CURL *easy) {
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, &CertificateCheckHooks::onContext);
    curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
}

void CertificateCheck::add(const TlsIssue &issue) {
    const bool known = std::any_of(m_issues.begin(), m_issues.end(), [&](const TlsIssue &seen) {
        return seen.problem == issue.problem;
    });
    if (!known)
        m_issues.append(issue);
}

} // namespace platform
