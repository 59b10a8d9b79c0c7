// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_lookup_over_http.h"

#include "fakes/fake_http_client.h"
#include "fakes/lookup_result_printing.h"
#include "fakes/recording_messages.h"
#include "lookup/file_name_lookup.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;
using lookup::LookupResult;

// Runs the lookup through platform::CurlHttpClient against a local HTTP server, so that the
// request on the wire, the reading of the page and the messages shown are checked together. Each
// test first registers its reply with m_server->serve, because the lookup call returns only once
// it is over. It then calls xml_getname, which fetches a page, or getname, which makes a
// LookupResult of one. Last it compares the result, the boxes RecordingMessages caught and, in
// several tests, the request the server recorded.
Q_DECLARE_METATYPE(fixtures::FixtureReply)

namespace {

// Time-out for lookups that are not about timing; far above the 300 ms of the row that provokes a
// time-out, so a slow machine does not turn into a false failure.
constexpr std::chrono::milliseconds patient(5000);
constexpr qint64 mebibyte = 1024 * 1024;

// GB18030 extends GBK, so these bytes also serve for pages labelled gbk. The encoder gives a proxy
// object that the return turns into a QByteArray while the encoder still exists.
QByteArray gb18030(const QString &text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// An expected message that ends in "*" only has to start with the rest.
void compareMessages(const RecordingMessages &messages, const QStringList &expected) {
    // Compared first, since a mismatch returns from here and the at(i) calls below then never run
    // past the shorter list.
    QCOMPARE(messages.texts.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QCOMPARE(messages.titles.at(i), u"提示"_s);
        if (expected.at(i).endsWith(u'*')) {
            QVERIFY2(messages.texts.at(i).startsWith(expected.at(i).chopped(1)),
                     qPrintable(messages.texts.at(i)));
            // The expected size still counts the star, so at least one character has to follow the
            // prefix: for "ab*" the size is 3, "ab" fails and "abc" passes.
            QVERIFY2(messages.texts.at(i).size() >= expected.at(i).size(),
                     "the description is empty");
        } else {
            QCOMPARE(messages.texts.at(i), expected.at(i));
        }
    }
}

} // namespace

// Only the exact mode GET sends a GET; a lower-case get and an empty mode both post. The data
// becomes the body either way, but only a POST is labelled as a form.
void TestLookupOverHttp::fetchSendsWhatTheModeSays_data() {
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");

    const QByteArray form = "application/x-www-form-urlencoded";
    QTest::newRow("GET") << u"GET"_s << QString() << "GET"_ba << QByteArray() << QByteArray();
    QTest::newRow("GET with a body")
        << u"GET"_s << u"a=1"_s << "GET"_ba << QByteArray() << "a=1"_ba;
    QTest::newRow("lower-case get posts") << u"get"_s << u"a=1"_s << "POST"_ba << form << "a=1"_ba;
    // The body is the plain UTF-8 of the data: nothing is percent-encoded, in spite of the form
    // content type.
    QTest::newRow("POST") << u"POST"_s << u"a=中"_s << "POST"_ba << form << "a=中"_ba;
    QTest::newRow("empty mode posts")
        << QString() << QString() << "POST"_ba << form << QByteArray();
}

void TestLookupOverHttp::fetchSendsWhatTheModeSays() {
    QFETCH(QString, mode);
    QFETCH(QString, data);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    m_server->serve("/form", FixtureReply::page("done"));
    RecordingMessages messages;

    const auto text = lookup::xml_getname(mode, m_server->url(u"/form?x=1"_s), data, patient,
                                          {.http = m_http, .messages = messages});

    QCOMPARE(text, std::optional<QString>(u"done"_s));
    // A retry would show up as a second request; first() below also needs an entry to return.
    QCOMPARE(m_server->requests().size(), 1);
    const fixtures::RecordedRequest &sent = m_server->requests().first();
    QCOMPARE(sent.method, method);
    QCOMPARE(sent.target, "/form?x=1"_ba);
    QCOMPARE(sent.header("content-type"), contentType);
    QCOMPARE(sent.body, body);
}

// An optional without a value means that no page was obtained, and goes with one message. 204 is
// among the failures: success is 200 alone, not the whole 2xx range.
void TestLookupOverHttp::fetchGivesThePageOnlyFor200_data() {
    QTest::addColumn<FixtureReply>("reply");
    QTest::addColumn<std::optional<QString>>("text");
    QTest::addColumn<QStringList>("messages");

    // The leading space and the final CR LF have to survive: the text is not trimmed.
    QTest::newRow("200") << FixtureReply::page(" <p>页</p>\r\n")
                         << std::optional(u" <p>页</p>\r\n"_s) << QStringList();
    // A null QString equals an empty one, so what this row demands is an optional that holds a
    // value.
    QTest::newRow("200 with an empty body is empty text")
        << FixtureReply::page({}) << std::optional(QString()) << QStringList();
    QTest::newRow("204") << FixtureReply::status(204) << std::optional<QString>()
                         << QStringList{u"Http错误代码:204"_s};
    // The body sent with the 404 must not reach the caller; the status alone is reported.
    QTest::newRow("404") << FixtureReply::status(404, "missing") << std::optional<QString>()
                         << QStringList{u"Http错误代码:404"_s};
    QTest::newRow("500") << FixtureReply::status(500) << std::optional<QString>()
                         << QStringList{u"Http错误代码:500"_s};
}

void TestLookupOverHttp::fetchGivesThePageOnlyFor200() {
    QFETCH(FixtureReply, reply);
    QFETCH(std::optional<QString>, text);
    QFETCH(QStringList, messages);
    m_server->serve("/page", reply);
    RecordingMessages box;

    const auto result = lookup::xml_getname(u"GET"_s, m_server->url(u"/page"_s), QString(), patient,
                                            {.http = m_http, .messages = box});

    QCOMPARE(result, text);
    compareMessages(box, messages);
}

// A complete name beats every marker; without one, a marker on the page gives the reason, and an
// empty page has a reason of its own.
void TestLookupOverHttp::getnameReadsEachKindOfPage_data() {
    QTest::addColumn<FixtureReply>("reply");
    QTest::addColumn<LookupResult>("result");

    const QByteArray banned = u"资源已被封禁"_s.toUtf8();
    const QByteArray expired = u"分享已到期"_s.toUtf8();
    const QByteArray notShared = u"文件拥有者未分享该文件"_s.toUtf8();
    QTest::newRow("name page") << FixtureReply::page(
                                      "<div><span class=\"file-name\">报告.pdf</span></div>")
                               << LookupResult::name(u"报告.pdf"_s);
    QTest::newRow("banned") << FixtureReply::page(banned)
                            << LookupResult::failure(u"资源已被封禁"_s);
    QTest::newRow("expired") << FixtureReply::page(expired)
                             << LookupResult::failure(u"分享已到期"_s);
    // The reason is worded differently from the marker here, while the two rows above repeat
    // theirs.
    QTest::newRow("not shared") << FixtureReply::page(notShared)
                                << LookupResult::failure(u"该文件未分享"_s);
    // "Last" is not the place on the page: the not-shared text stands first here and still
    // decides.
    QTest::newRow("all markers, the last wins") << FixtureReply::page(notShared + expired + banned)
                                                << LookupResult::failure(u"该文件未分享"_s);
    QTest::newRow("name and marker")
        << FixtureReply::page(banned + "file-name\">n</span>") << LookupResult::name(u"n"_s);
    // The markup is matched in either case, but the name keeps the case it has on the page.
    QTest::newRow("upper-case FILE-NAME and SPAN")
        << FixtureReply::page("FILE-NAME\">N.TXT</SPAN>") << LookupResult::name(u"N.TXT"_s);
    QTest::newRow("two names") << FixtureReply::page("file-name\">1</span>file-name\">2</span>")
                               << LookupResult::name(u"1"_s);
    // An empty name still counts as found, so the marker behind it is not consulted.
    QTest::newRow("empty name") << FixtureReply::page("file-name\"></span>" + expired)
                                << LookupResult::name(QString());
    QTest::newRow("name across a line break")
        << FixtureReply::page("file-name\">a\r\nb</span>") << LookupResult::name(u"a\r\nb"_s);
    // Without the closing tag there is no name, and the search falls back to the markers.
    QTest::newRow("no closing tag")
        << FixtureReply::page("file-name\">a" + expired) << LookupResult::failure(u"分享已到期"_s);
    QTest::newRow("200 with an empty body")
        << FixtureReply::page({}) << LookupResult::failure(u"页面为空"_s);
    QTest::newRow("gbk page with its charset")
        << FixtureReply::page(gb18030(u"file-name\">文件.rar</span>"_s), "text/html; charset=gbk")
        << LookupResult::name(u"文件.rar"_s);
    QTest::newRow("gbk page without a charset")
        << FixtureReply::page(gb18030(u"<p>资源已被封禁</p>"_s), "text/html")
        << LookupResult::failure(u"资源已被封禁"_s);
}

void TestLookupOverHttp::getnameReadsEachKindOfPage() {
    QFETCH(FixtureReply, reply);
    QFETCH(LookupResult, result);
    m_server->serve("/file/aB3x9", reply);
    RecordingMessages messages;
    const lookup::ServiceSettings settings{.pageRoot = m_server->root(), .pageTimeout = patient};

    QCOMPARE(lookup::getname(u"aB3x9"_s, settings, {.http = m_http, .messages = messages}), result);
    // Each row is served with status 200, so even its failures stay silent: a reason read from the
    // page is returned, not shown in a box.
    QCOMPARE(messages.texts, QStringList());
    QCOMPARE(m_server->requests().size(), 1);
    const fixtures::RecordedRequest &sent = m_server->requests().first();
    QCOMPARE(sent.method, "GET"_ba);
    QCOMPARE(sent.target, "/file/aB3x9"_ba);
    QVERIFY(!sent.hasHeader("content-type"));
}

// The message is both the single box expected and the reason in the result. Refusal has a column
// of its own because no served reply can stand for a port that turns connections away.
void TestLookupOverHttp::getnameReportsEachFailureOnce_data() {
    QTest::addColumn<FixtureReply>("reply");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("timeout");
    // The box's text, SERVER standing for the server's "host:port".
    QTest::addColumn<QString>("message");

    QTest::newRow("204") << FixtureReply::status(204) << false << 5000 << u"Http错误代码:204"_s;
    // The body carries the banned marker, which would give another reason if the page of a 404
    // were read.
    QTest::newRow("404") << FixtureReply::status(404, "资源已被封禁") << false << 5000
                         << u"Http错误代码:404"_s;
    QTest::newRow("500") << FixtureReply::status(500) << false << 5000 << u"Http错误代码:500"_s;
    // The message repeats the time-out, so the two 300s have to change together.
    QTest::newRow("no answer within the time-out")
        << FixtureReply::silent() << false << 300
        << u"错误原因:请求超时：连续 300 毫秒没有收到服务器的任何数据（SERVER）"_s;
    // The markup is 19 bytes and the padding 4000, hence 4019. The whole name lies within the
    // first 100 bytes, yet a page cut short must not yield it.
    QTest::newRow("connection closed mid-body")
        << FixtureReply::truncated("file-name\">a</span>" + QByteArray(4000, ' '), 100) << false
        << 5000
        << u"错误原因:页面没传完，连接就被关闭或重置了（应有 4019 字节，只收到 100 字节）"_s;
    // The server offers 80 MiB, so it is the 64 MiB limit that ends the reading and not the end of
    // the body.
    QTest::newRow("body over 64 MiB") << FixtureReply::endless(80 * mebibyte) << false << 5000
                                      << u"错误原因:页面超过 64 MiB，已放弃读取"_s;
    // The path redirects to itself, so only the limit on redirects can end the lookup.
    QTest::newRow("redirect loop") << FixtureReply::redirect("/file/aB3x9") << false << 5000
                                   << u"错误原因:重定向超过 10 次，已放弃"_s;
    QTest::newRow("refused port") << FixtureReply() << true << 5000
                                  << u"错误原因:服务器拒绝连接（SERVER）"_s;
}

void TestLookupOverHttp::getnameReportsEachFailureOnce() {
    QFETCH(FixtureReply, reply);
    QFETCH(bool, refused);
    QFETCH(int, timeout);
    QFETCH(QString, message);
    m_server->serve("/file/aB3x9", reply);
    RecordingMessages messages;
    const quint16 port = refused ? m_server->refusedPort() : m_server->port();
    const QString root = u"http://127.0.0.1:"_s + QString::number(port);
    // The port is known only at run time, so the table cannot hold it.
    message.replace(u"SERVER"_s, u"127.0.0.1:"_s + QString::number(port));
    const lookup::ServiceSettings settings{.pageRoot = root,
                                           .pageTimeout = std::chrono::milliseconds(timeout)};

    const LookupResult result =
        lookup::getname(u"aB3x9"_s, settings, {.http = m_http, .messages = messages});
    compareMessages(messages, {message});
    // The failure's reason is what the box said.
    QCOMPARE(result, LookupResult::failure(messages.texts.first()));
}

// A line edited to ".." after Filter asks for that name, never for the
// folder above: a server answering there with its root listing would have
// given the line a page without a name.
void TestLookupOverHttp::anEditedDotLineStaysOneSegment() {
    // As a dot segment, /file/.. would collapse to /. Both folders answer 200 here, so a request
    // that went astray gives a different result from the 404 expected below.
    m_server->serve("/", FixtureReply::page("<p>index</p>"));
    m_server->serve("/file", FixtureReply::page("<p>index</p>"));
    m_server->serve("/file/%2E%2E", FixtureReply::status(404));
    RecordingMessages messages;
    const lookup::ServiceSettings settings{.pageRoot = m_server->root(), .pageTimeout = patient};

    QCOMPARE(lookup::getname(u".."_s, settings, {.http = m_http, .messages = messages}),
             LookupResult::failure(u"Http错误代码:404"_s));
    QCOMPARE(m_server->requests().size(), 1);
    QCOMPARE(m_server->requests().first().target, "/file/%2E%2E"_ba);
}

void TestLookupOverHttp::cancelEndsTheLookupWithoutAMessage() {
    m_server->serve("/file/slow", FixtureReply::silent());
    // getname does not return while the server stays silent, so the abort has to arrive during the
    // call, and the connection must be made before it.
    connect(m_server.get(), &fixtures::HttpFixtureServer::requestReceived, this,
            [this] { m_http.abort(); });
    RecordingMessages messages;
    const lookup::ServiceSettings settings{.pageRoot = m_server->root(), .pageTimeout = patient};

    QCOMPARE(lookup::getname(u"slow"_s, settings, {.http = m_http, .messages = messages}),
             LookupResult::cancelled());
    // A cancel is an outcome of its own and not a failure, so no box reports it.
    QVERIFY(messages.texts.isEmpty());
}

// No widget is used, so a QCoreApplication is enough; its event loop is still needed for the
// signal that cancels.
QTEST_GUILESS_MAIN(TestLookupOverHttp)
