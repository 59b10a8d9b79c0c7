// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <optional>

namespace platform {
class HttpClient;
class MessageBox;
} // namespace platform

namespace lookup {

/// The outside world as a lookup reaches it.
struct Seams {
    platform::HttpClient &http;
    platform::MessageBox &messages;
};

/// What a page fetch came to.
struct FetchResult {
    /// The page text, when the server answered 200.
    std::optional<QString> text;
    /// The page's bytes as they came, when the server answered 200.
    QByteArray body;
    /// The text of the box that told the user why there is no page; empty when
    /// there is a page or the request was cancelled.
    QString failureMessage;
    /// The request was aborted from outside; no message was shown.
    bool cancelled = false;
};

/// Fetches one page: GET when `XmlHttpMode` is exactly "GET", else POST as a
/// form; `XmlHttpData` is sent as UTF-8 with either method. Any status but 200
/// and any failure is told to the user in a box titled "提示", except an abort.
FetchResult fetchPage(const QString &XmlHttpMode, const QString &XmlHttpURL,
                      const QString &XmlHttpData, std::chrono::milliseconds timeout,
                      const Seams &seams);

/// fetchPage's page text alone: no value on every path but a 200 answer.
std::optional<QString> xml_getname(const QString &XmlHttpMode, const QString &XmlHttpURL,
                                   const QString &XmlHttpData, std::chrono::milliseconds timeout,
                                   const Seams &seams);

} // namespace lookup
