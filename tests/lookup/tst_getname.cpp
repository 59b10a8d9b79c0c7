// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_getname.h"

#include "fakes/fake_http_client.h"
#include "fakes/lookup_result_printing.h"
#include "fakes/recording_messages.h"
#include "lookup/file_name_lookup.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using lookup::LookupResult;

// Lets the data tables hold either outcome, a response or a failure, in one column.
Q_DECLARE_METATYPE(platform::HttpOutcome)

namespace {

// A good answer with no content type, so the lookup has just the UTF-8 bytes to tell the encoding
// from.
platform::HttpResponse page(const QString &text) {
    return platform::HttpResponse{.status = 200, .body = text.toUtf8(), .contentType = {}};
}

// GB18030 contains GBK, and the common characters used here have the same bytes in both. It is not
// among the encodings QStringConverter has of its own, so finding it by name needs a Qt with ICU
// support.
QByteArray gb18030(const QString &text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// The time-out is an unlikely number, so a request that carries it must have taken it from these
// settings.
const lookup::ServiceSettings settings{.pageRoot = u"http://pages.test:8080"_s,
                                       .pageTimeout = std::chrono::milliseconds(1234)};

} // namespace

void TestGetname::asksForTheCodesPageAlone_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("url");

    QTest::newRow("letters and digits unchanged")
        << u"aB3xYz9"_s << u"http://pages.test:8080/file/aB3xYz9"_s;
    // Left as they are, these characters would end the path segment or start a query or a
    // fragment, and the request would go to another page.
    QTest::newRow("no further segment, query or fragment")
        << u"a/b?c=1#d"_s << u"http://pages.test:8080/file/a%2Fb%3Fc%3D1%23d"_s;
    // A raw CR LF could end the request line and begin a header of its own, so both are escaped.
    QTest::newRow("no line break or space")
        << u"a\r\nHost: x b"_s << u"http://pages.test:8080/file/a%0D%0AHost%3A%20x%20b"_s;
    // A code is taken literally: "%41" must not arrive as "A", so its percent sign becomes %25.
    QTest::newRow("percent sign escaped") << u"%41"_s << u"http://pages.test:8080/file/%2541"_s;
    QTest::newRow("non-ASCII as UTF-8") << u"中"_s << u"http://pages.test:8080/file/%E4%B8%AD"_s;
    QTest::newRow("empty code") << QString() << u"http://pages.test:8080/file/"_s;
    // A segment of one or two dots is resolved away in a URL, so that /file/.. would turn into the
    // root. Three dots have no such meaning and stay as they are.
    QTest::newRow("a dot is no dot segment") << u"."_s << u"http://pages.test:8080/file/%2E"_s;
    QTest::newRow("two dots are no step up") << u".."_s << u"http://pages.test:8080/file/%2E%2E"_s;
    QTest::newRow("three dots are a name") << u"..."_s << u"http://pages.test:8080/file/..."_s;
}

void TestGetname::asksForTheCodesPageAlone() {
    QFETCH(QString, code);
    QFETCH(QString, url);
    FakeHttpClient http(page(u"x"_s));
    RecordingMessages messages;

    lookup::getname(code, settings, {.http = http, .messages = messages});

    QCOMPARE(http.requests.size(), 1);
    const platform::HttpRequest &request = http.requests.first();
    QCOMPARE(request.url, url);
    QCOMPARE(request.method, platform::HttpMethod::Get);
    QVERIFY(request.body.isEmpty());
    QVERIFY(request.contentType.isEmpty());
    QCOMPARE(request.timeout, settings.pageTimeout);
    // The address built on its own must be the one getname fetched, so that the two cannot drift
    // apart.
    QCOMPARE(lookup::fileAddress(settings.pageRoot, code), url);
}

// A complete name element comes first, then the markers, and a page with neither has no value. An
// empty page is a failure of its own.
void TestGetname::readsTheNameThenTheStatus_data() {
    QTest::addColumn<QString>("page");
    QTest::addColumn<LookupResult>("result");

    QTest::newRow("name") << u"<span class=\"file-name\">a.zip</span>"_s
                          << LookupResult::name(u"a.zip"_s);
    QTest::newRow("name with bars is still a name")
        << u"file-name\">a||b</span>"_s << LookupResult::name(u"a||b"_s);
    QTest::newRow("name beats a marker")
        << u"资源已被封禁 file-name\">a</span>"_s << LookupResult::name(u"a"_s);
    QTest::newRow("banned") << u"<p>资源已被封禁</p>"_s << LookupResult::failure(u"资源已被封禁"_s);
    QTest::newRow("expired") << u"分享已到期"_s << LookupResult::failure(u"分享已到期"_s);
    // The page's phrase and the text reported differ, and the reported one is no marker itself, as
    // the row "marker text slightly off" shows.
    QTest::newRow("not shared") << u"文件拥有者未分享该文件"_s
                                << LookupResult::failure(u"该文件未分享"_s);
    // "Later" means the fixed order banned, expired, not shared, not the place in the page: here
    // expired stands first in the text and still wins over banned.
    QTest::newRow("banned and expired, the later marker wins")
        << u"分享已到期 资源已被封禁"_s << LookupResult::failure(u"分享已到期"_s);
    QTest::newRow("all three, the last marker wins")
        << u"文件拥有者未分享该文件 分享已到期 资源已被封禁"_s
        << LookupResult::failure(u"该文件未分享"_s);
    QTest::newRow("marker text slightly off")
        << u"分享已经到期 该文件未分享"_s << LookupResult::noValue();
    // Without a closing tag there is no name, so the search must go on to the markers instead of
    // ending at the opening.
    QTest::newRow("opening without closing tag, then a marker")
        << u"file-name\">a 分享已到期"_s << LookupResult::failure(u"分享已到期"_s);
    QTest::newRow("nothing known") << u"<html></html>"_s << LookupResult::noValue();
    QTest::newRow("empty page") << QString() << LookupResult::failure(u"页面为空"_s);
}

void TestGetname::readsTheNameThenTheStatus() {
    QFETCH(QString, page);
    QFETCH(LookupResult, result);
    // The fetched `page` hides the function of that name, hence the `::`.
    FakeHttpClient http(::page(page));
    RecordingMessages messages;

    QCOMPARE(lookup::getname(u"c"_s, settings, {.http = http, .messages = messages}), result);
    // These answers came with status 200, so even those that end in a failure show no box.
    QVERIFY(messages.texts.isEmpty());
}

void TestGetname::findsAMarkerThatTheDecodingMissed_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<LookupResult>("result");

    // The long text on both sides makes one encoding prevail in the page, so a marker written in
    // the other is garbled when the whole is decoded.
    const QByteArray gbkText = gb18030(u"这是一个很长的中文页面，里面有许多汉字。"_s);
    const QByteArray utf8Text = u"这是一个很长的中文页面，里面有许多汉字。"_s.toUtf8();
    // Latin-1 has a character for any byte, so decoding by this label reports no error and the
    // marker is lost without a sign.
    QTest::newRow("a GBK marker under a Latin-1 label")
        << gb18030(u"<p>资源已被封禁</p>"_s) << "text/html; charset=iso-8859-1"_ba
        << LookupResult::failure(u"资源已被封禁"_s);
    QTest::newRow("a UTF-8 marker in a page of GBK")
        << gbkText + u"分享已到期"_s.toUtf8() + gbkText << QByteArray()
        << LookupResult::failure(u"分享已到期"_s);
    QTest::newRow("a GBK marker in a page of UTF-8")
        << utf8Text + gb18030(u"文件拥有者未分享该文件"_s) + utf8Text
        << "text/html; charset=utf-8"_ba << LookupResult::failure(u"该文件未分享"_s);
    // No single decoding shows both markers. Expired, in GBK, must still win over banned, in
    // UTF-8, so the fixed order holds over what both encodings find together.
    QTest::newRow("the later marker wins across the encodings")
        << u"资源已被封禁"_s.toUtf8() + gb18030(u"分享已到期"_s) << QByteArray()
        << LookupResult::failure(u"分享已到期"_s);
}

void TestGetname::findsAMarkerThatTheDecodingMissed() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    FakeHttpClient http(
        platform::HttpResponse{.status = 200, .body = body, .contentType = contentType});
    RecordingMessages messages;

    QTEST(lookup::getname(u"c"_s, settings, {.http = http, .messages = messages}), "result");
}

// An aborted request is neither a failure nor a page without a value: it gets a result of its own
// and no box.
void TestGetname::passesACancelOn() {
    platform::HttpFailure aborted;
    aborted.kind = platform::HttpFailureKind::Aborted;
    FakeHttpClient http(aborted);
    RecordingMessages messages;

    QCOMPARE(lookup::getname(u"c"_s, settings, {.http = http, .messages = messages}),
             LookupResult::cancelled());
    QVERIFY(messages.texts.isEmpty());
}

void TestGetname::aFetchWithoutAPageIsAFailure_data() {
    QTest::addColumn<platform::HttpOutcome>("answer");
    QTest::addColumn<LookupResult>("result");
    QTest::addColumn<QStringList>("boxes");

    platform::HttpFailure refused;
    refused.kind = platform::HttpFailureKind::ConnectionRefused;
    refused.address = u"127.0.0.1:9"_s;
    // The same text goes into the result and into the box, so one string serves both columns.
    const QString told = u"错误原因:服务器拒绝连接（127.0.0.1:9）"_s;
    QTest::newRow("the client failed")
        << platform::HttpOutcome(refused) << LookupResult::failure(told) << QStringList{told};
    // The body holds a complete name element, which shows that the status is judged before the
    // page is read: the result is the 404, not "a".
    QTest::newRow("a status other than 200")
        << platform::HttpOutcome(platform::HttpResponse{
               .status = 404, .body = "file-name\">a</span>", .contentType = {}})
        << LookupResult::failure(u"Http错误代码:404"_s) << QStringList{u"Http错误代码:404"_s};
    // The one failure that shows no box: the answer itself was fine.
    QTest::newRow("a 200 with an empty body")
        << platform::HttpOutcome(
               platform::HttpResponse{.status = 200, .body = {}, .contentType = {}})
        << LookupResult::failure(u"页面为空"_s) << QStringList();
}

void TestGetname::aFetchWithoutAPageIsAFailure() {
    QFETCH(platform::HttpOutcome, answer);
    FakeHttpClient http(answer);
    RecordingMessages messages;

    // The call must come before the check of the boxes, since it is what fills messages.texts.
    QTEST(lookup::getname(u"c"_s, settings, {.http = http, .messages = messages}), "result");
    QTEST(messages.texts, "boxes");
}

QTEST_GUILESS_MAIN(TestGetname)
