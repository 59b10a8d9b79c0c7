// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <curl/curl.h>
#include <memory>

namespace platform {

struct CurlUrlDeleter {
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

/// An address as libcurl's URL parser holds it.
using CurlUrl = std::unique_ptr<CURLU, CurlUrlDeleter>;

struct CurlMultiDeleter {
    void operator()(CURLM *multi) const { curl_multi_cleanup(multi); }
};

/// A multi handle of libcurl's, which transfers are made in.
using CurlMulti = std::unique_ptr<CURLM, CurlMultiDeleter>;

/// One part of `url`, as text; empty when it has none.
inline QString urlPart(CURLU *url, CURLUPart part, unsigned flags = 0) {
    char *text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK)
        return {};
    const QString value = QString::fromUtf8(text);
    curl_free(text);
    return value;
}

} // namespace platform
