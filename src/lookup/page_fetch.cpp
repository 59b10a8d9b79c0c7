// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/page_fetch.h"

#include "lookup/page_decoding.h"
#include "lookup/texts.h"
#include "platform/http_client.h"
#include "platform/message_box.h"

namespace lookup {

namespace {

// Fills in the method and content type for a POST only; a GET keeps the defaults of HttpRequest
// for both. The body is set before the method is looked at, so the data is not dropped for a GET.
platform::HttpRequest pageRequest(const QString &XmlHttpMode, const QString &XmlHttpURL,
                                  const QString &XmlHttpData, std::chrono::milliseconds timeout) {
    platform::HttpRequest request;
    request.url = XmlHttpURL;
    request.body = XmlHttpData.toUtf8();
    request.timeout = timeout;
    // Only the exact text "GET" means GET; "get" or an empty mode posts.
    if (XmlHttpMode != u"GET") {
        request.method = platform::HttpMethod::Post;
        request.contentType = "application/x-www-form-urlencoded";
    }
    return request;
}

// Shows why there is no page, and keeps the text for the caller.
FetchResult told(const Seams &seams, const QString &message) {
    seams.messages.information(texts::boxTitle.toString(), message);
    return FetchResult{
        .text = std::nullopt, .body = {}, .failureMessage = message, .cancelled = false};
}

} // namespace

FetchResult fetchPage(const QString &XmlHttpMode, const QString &XmlHttpURL,
                      const QString &XmlHttpData, std::chrono::milliseconds timeout,
                      const Seams &seams) {
    const platform::HttpOutcome outcome =
        seams.http.send(pageRequest(XmlHttpMode, XmlHttpURL, XmlHttpData, timeout));
    // An abort has to be singled out before told() is reached, or a cancelled request would bring
    // up a box.
    if (const auto *failure = std::get_if<platform::HttpFailure>(&outcome)) {
        if (failure->kind == platform::HttpFailureKind::Aborted)
            return FetchResult{
                .text = std::nullopt, .body = {}, .failureMessage = {}, .cancelled = true};
        return told(seams, texts::failureMessage(*failure));
    }
    // Both paths of the failure branch return, so the outcome holds a response here; std::get
    // would throw on any other alternative. The reference points into `outcome` and lives no
    // longer than this call.
    const auto &response = std::get<platform::HttpResponse>(outcome);
    // A 204 or a 304 counts as no page too, not only the error statuses.
    if (response.status != 200)
        return told(seams, texts::statusMessage(response.status));
    // An empty body still gives `text` a value, an empty string, so a caller must test has_value()
    // to learn whether there is a page.
    return FetchResult{.text = decodePage(response.body, response.contentType),
                       .body = response.body,
                       .failureMessage = {},
                       .cancelled = false};
}

// The rest of the result is dropped, so a caller can't tell a cancelled request from a failed one;
// for a failure the box has already been shown.
std::optional<QString> xml_getname(const QString &XmlHttpMode, const QString &XmlHttpURL,
                                   const QString &XmlHttpData, std::chrono::milliseconds timeout,
                                   const Seams &seams) {
    return fetchPage(XmlHttpMode, XmlHttpURL, XmlHttpData, timeout, seams).text;
}

} // namespace lookup
