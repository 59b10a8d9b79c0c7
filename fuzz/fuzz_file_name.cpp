// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The name and marker search on arbitrary page bytes, through the lookup with
// a server stand-in that answers 200 with the bytes: the result agrees with
// the name pattern run by the regular-expression engine, and with the markers
// searched as plain text in the decoded page and in the bytes, in UTF-8 and
// in GB18030.
#include "fuzz_text.h"
#include "lookup/file_name_lookup.h"
#include "lookup/page_decoding.h"
#include "platform/http_client.h"
#include "platform/message_box.h"

#include <QRegularExpression>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

class PageServer final : public platform::HttpClient {
public:
    platform::HttpOutcome send(const platform::HttpRequest &) override {
        return platform::HttpResponse{.status = 200, .body = body, .contentType = contentType};
    }
    void abort() override {}

    QByteArray body;
    QByteArray contentType;
};

class NoBoxes final : public platform::MessageBox {
public:
    void information(const QString &, const QString &) override {
        fuzzFailure("a 200 page showed a message");
    }
};

// The name as the pattern finds it; no value for no match, nullopt-of-optional
// when the engine could not run or folds letters that the markup never has.
std::optional<std::optional<QString>> patternName(const QString &page) {
    // Unicode case folding would take "ſ" (long s) and "K" (Kelvin) for ASCII
    // letters; markup is ASCII, so such pages are left out of the comparison.
    if (page.contains(u'\u017F') || page.contains(u'\u212A'))
        return std::nullopt;
    static const QRegularExpression pattern(u"file-name\">([\\w\\W]*?)</span>"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(page);
    if (!match.isValid())
        return std::nullopt;
    if (!match.hasMatch())
        return std::optional<QString>();
    return std::optional<QString>(match.captured(1));
}

bool holds(const QString &page, const QByteArray &body, const QString &marker) {
    QStringEncoder gb18030("GB18030");
    return page.contains(marker) || body.contains(marker.toUtf8()) ||
           body.contains(QByteArray(gb18030.encode(marker)));
}

lookup::LookupResult markersIn(const QString &page, const QByteArray &body) {
    lookup::LookupResult result = lookup::LookupResult::noValue();
    if (holds(page, body, u"资源已被封禁"_s))
        result = lookup::LookupResult::failure(u"资源已被封禁"_s);
    if (holds(page, body, u"分享已到期"_s))
        result = lookup::LookupResult::failure(u"分享已到期"_s);
    if (holds(page, body, u"文件拥有者未分享该文件"_s))
        result = lookup::LookupResult::failure(u"该文件未分享"_s);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The first line, when short, is the Content-Type header; the rest the body.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = bytes.indexOf('\n');
    PageServer server;
    if (newline >= 0 && newline < 80) {
        server.contentType = bytes.first(newline);
        server.body = bytes.sliced(newline + 1);
    } else {
        server.body = bytes;
    }
    NoBoxes boxes;
    const lookup::ServiceSettings settings{.pageRoot = u"http://127.0.0.1:9"_s,
                                           .pageTimeout = std::chrono::milliseconds(1)};

    const lookup::LookupResult result =
        lookup::getname(u"abcdefgh"_s, settings, {.http = server, .messages = boxes});

    const QString page = lookup::decodePage(server.body, server.contentType);
    const auto expectedName = patternName(page);
    if (!expectedName)
        return 0;
    lookup::LookupResult expected = lookup::LookupResult::noValue();
    if (page.isEmpty())
        expected = lookup::LookupResult::failure(u"页面为空"_s);
    else if (*expectedName)
        expected = lookup::LookupResult::name(**expectedName);
    else
        expected = markersIn(page, server.body);
    if (!(result == expected))
        fuzzFailure("the lookup and the pattern disagree");
    return 0;
}
