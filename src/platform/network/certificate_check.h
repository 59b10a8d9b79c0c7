// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QList>

#include <curl/curl.h>

namespace platform {

/// What OpenSSL found wrong with a server's certificates while libcurl had
/// it check them, with the dates of one expired or not yet valid: libcurl
/// reports the check's verdict alone, and its certificate details
/// (CURLINFO_CERTINFO) only once the check has passed.
class CertificateCheck {
public:
    /// Watches the checks of the transfer `easy`, which must not outlive this.
    void watch(CURL *easy);
    /// The problems found, each once, in the order found.
    const QList<TlsIssue> &issues() const { return m_issues; }

private:
    friend struct CertificateCheckHooks;
    void add(const TlsIssue &issue);

    QList<TlsIssue> m_issues;
};

} // namespace platform
