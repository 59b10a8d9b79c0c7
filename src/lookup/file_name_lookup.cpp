// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/file_name_lookup.h"

#include "lookup/texts.h"

#include <QLatin1StringView>
#include <QStringEncoder>
#include <QUrl>

#include <array>

using namespace Qt::StringLiterals;

namespace lookup {

namespace {

struct Marker {
    QStringView text;
    QStringView reason;
};

// Tested in this order; when a page holds several, the last one found wins.
constexpr std::array<Marker, 3> markers = {{
    {u"资源已被封禁", texts::banned},
    {u"分享已到期", texts::expired},
    {u"文件拥有者未分享该文件", texts::notShared},
}};

char16_t asciiLower(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c;
}

// Where `needle` (lower-case ASCII) first occurs in `haystack` from `from` on,
// ignoring the case of ASCII letters only: the markup is ASCII, and Qt's own
// case-blind search would also take "ſ" for "s". Linear, as the needle is short.
qsizetype indexOfAsciiCaseBlind(QStringView haystack, QLatin1StringView needle, qsizetype from) {
    const qsizetype last = haystack.size() - needle.size();
    for (qsizetype at = from; at <= last; ++at) {
        qsizetype matched = 0;
        while (matched < needle.size() &&
               asciiLower(haystack[at + matched].unicode()) == char16_t(needle[matched].unicode()))
            ++matched;
        if (matched == needle.size())
            return at;
    }
    return -1;
}

// Each marker's text in the two encodings that the service's pages use.
struct MarkerBytes {
    QByteArray utf8;
    QByteArray gb18030;
};

const std::array<MarkerBytes, 3> &markerBytes() {
    static const std::array<MarkerBytes, 3> encoded = [] {
        std::array<MarkerBytes, 3> bytes;
        for (std::size_t i = 0; i < markers.size(); ++i) {
            QStringEncoder gb18030("GB18030");
            bytes[i] = {markers[i].text.toUtf8(), gb18030.encode(markers[i].text)};
        }
        return bytes;
    }();
    return encoded;
}

// The status the page reports. A marker is looked for in the decoded text
// and in the bytes as they came, in UTF-8 and in GB18030, so that a page
// decoded in the wrong encoding still shows its status.
std::optional<QString> reportedStatus(const QString &page, const QByteArray &body) {
    std::optional<QString> reason;
    for (std::size_t i = 0; i < markers.size(); ++i) {
        const MarkerBytes &bytes = markerBytes()[i];
        if (page.contains(markers[i].text) || body.contains(bytes.utf8) ||
            body.contains(bytes.gb18030))
            reason = markers[i].reason.toString();
    }
    return reason;
}

} // namespace

QString fileAddress(QStringView root, const QString &code) {
    QByteArray segment = QUrl::toPercentEncoding(code);
    // "." and ".." are dot segments, which clients and servers take for a
    // step up the path: their dots are encoded too, so the line stays a name.
    if (segment == "." || segment == "..")
        segment.replace(".", "%2E");
    return root + u"/file/"_s + QString::fromLatin1(segment);
}

std::optional<QString> findFileName(QStringView page) {
    constexpr QLatin1StringView opening = "file-name\">"_L1;
    constexpr QLatin1StringView closing = "</span>"_L1;
    const qsizetype open = indexOfAsciiCaseBlind(page, opening, 0);
    if (open < 0)
        return std::nullopt;
    // When the first opening has no closing tag after it, no later one has.
    const qsizetype start = open + opening.size();
    const qsizetype close = indexOfAsciiCaseBlind(page, closing, start);
    if (close < 0)
        return std::nullopt;
    return page.sliced(start, close - start).toString();
}

LookupResult getname(const QString &pcode, const ServiceSettings &settings, const Seams &seams) {
    const FetchResult fetched = fetchPage(u"GET"_s, fileAddress(settings.pageRoot, pcode),
                                          QString(), settings.pageTimeout, seams);
    if (fetched.cancelled)
        return LookupResult::cancelled();
    // No whole page is a failure, for the reason the fetch's box gave.
    if (!fetched.text)
        return LookupResult::failure(fetched.failureMessage);
    const QString &page = *fetched.text;
    if (page.isEmpty())
        return LookupResult::failure(texts::emptyPage.toString());
    if (std::optional<QString> name = findFileName(page))
        return LookupResult::name(*name);
    if (std::optional<QString> reason = reportedStatus(page, fetched.body))
        return LookupResult::failure(*reason);
    return LookupResult::noValue();
}

} // namespace lookup
