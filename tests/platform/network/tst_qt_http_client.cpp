#include "tst_qt_http_client.h"

#include <QTest>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;
using fixtures::HttpFixtureServer;
using platform::HttpFailureKind;
using platform::HttpMethod;
using platform::HttpRequest;

Q_DECLARE_METATYPE(fixtures::FixtureReply)
Q_DECLARE_METATYPE(platform::HttpMethod)
Q_DECLARE_METATYPE(platform::HttpFailureKind)

namespace {

HttpRequest requestFor(const QString &url) {
    HttpRequest request;
    request.url = url;
    request.timeout = std::chrono::milliseconds(5000);
    return request;
}

QString failureText(const platform::HttpOutcome &outcome) {
    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    return failure ? failure->description : QString();
}

} // namespace

void QtHttpClientTest::init() {
    m_server = std::make_unique<HttpFixtureServer>();
    QVERIFY(m_server->listen());
}

void QtHttpClientTest::cleanup() {
    m_server.reset();
}

void QtHttpClientTest::sendsTheRequestAsDescribed_data() {
    QTest::addColumn<HttpMethod>("method");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("wireMethod");

    QTest::newRow("get") << HttpMethod::Get << QByteArray() << QByteArray() << "GET"_ba;
    QTest::newRow("get with a body") << HttpMethod::Get << "a=1"_ba << QByteArray() << "GET"_ba;
    QTest::newRow("post form") << HttpMethod::Post << "a=1&b=%E4%B8%AD"_ba
                               << "application/x-www-form-urlencoded"_ba
                               << "POST"_ba;
    QTest::newRow("post with no body")
        << HttpMethod::Post << QByteArray() << "application/x-www-form-urlencoded"_ba
        << "POST"_ba;
}

void QtHttpClientTest::sendsTheRequestAsDescribed() {
    QFETCH(HttpMethod, method);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, wireMethod);
    m_server->serve("/page", FixtureReply::page("ok"));

    HttpRequest request = requestFor(m_server->url(u"/page?q=1"_s));
    request.method = method;
    request.body = body;
    request.contentType = contentType;
    const auto outcome = m_client.send(request);

    QVERIFY(std::holds_alternative<platform::HttpResponse>(outcome));
    QCOMPARE(m_server->requests().size(), 1);
    const fixtures::RecordedRequest &sent = m_server->requests().first();
    QCOMPARE(sent.method, wireMethod);
    QCOMPARE(sent.target, "/page?q=1"_ba);
    QCOMPARE(sent.body, body);
    QCOMPARE(sent.hasHeader("content-type"), !contentType.isEmpty());
    QCOMPARE(sent.header("content-type"), contentType);
    QCOMPARE(sent.header("connection").toLower(), "close"_ba);
    QCOMPARE(sent.header("host"), "127.0.0.1:"_ba + QByteArray::number(m_server->port()));
    // Only codings whose end the client can check.
    QCOMPARE(sent.header("accept-encoding"), "gzip, deflate"_ba);
}

void QtHttpClientTest::givesBackTheWholeAnswer_data() {
    QTest::addColumn<FixtureReply>("reply");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");

    QTest::newRow("page") << FixtureReply::page("<p>页</p>", "text/html; charset=GBK") << 200
                          << "<p>页</p>"_ba
                          << "text/html; charset=GBK"_ba;
    QTest::newRow("empty page") << FixtureReply::page({}, {}) << 200 << QByteArray()
                                << QByteArray();
    QTest::newRow("no content") << FixtureReply::status(204) << 204 << QByteArray() << QByteArray();
    QTest::newRow("not found") << FixtureReply::status(404, "gone") << 404 << "gone"_ba
                               << QByteArray();
    QTest::newRow("server error") << FixtureReply::status(500) << 500 << QByteArray()
                                  << QByteArray();
    QTest::newRow("unusual status")
        << FixtureReply::status(418, "teapot") << 418 << "teapot"_ba << QByteArray();
    QTest::newRow("gzip page") << FixtureReply::gzipped("<p>页</p>", "text/html") << 200
                               << "<p>页</p>"_ba
                               << "text/html"_ba;
    QTest::newRow("chunked page") << FixtureReply::chunked({"<p>", "页</p>"}) << 200
                                  << "<p>页</p>"_ba << QByteArray();
}

void QtHttpClientTest::givesBackTheWholeAnswer() {
    QFETCH(FixtureReply, reply);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    m_server->serve("/page", reply);

    const auto outcome = m_client.send(requestFor(m_server->url(u"/page"_s)));

    const auto *response = std::get_if<platform::HttpResponse>(&outcome);
    QVERIFY2(response, qPrintable(failureText(outcome)));
    QCOMPARE(response->status, status);
    QCOMPARE(response->body, body);
    QCOMPARE(response->contentType, contentType);
}

void QtHttpClientTest::failsWithAKindAndADescription_data() {
    QTest::addColumn<FixtureReply>("reply");
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<HttpFailureKind>("kind");
    QTest::addColumn<QString>("description");

    const QString any;
    const qint64 mebibyte = 1024 * 1024;
    QTest::newRow("no answer in time")
        << FixtureReply::silent() << u"/page"_s << mebibyte << HttpFailureKind::TimedOut
        << u"请求超时：300 毫秒内没有收到服务器的数据"_s;
    QTest::newRow("closed mid-body")
        << FixtureReply::truncated(QByteArray(1000, 'a'), 100) << u"/page"_s << mebibyte
        << HttpFailureKind::BodyCutShort
        << u"页面没传完连接就被关闭了：应有 1000 字节，只收到 100 字节"_s;
    QTest::newRow("body grows past the limit")
        << FixtureReply::endless(8 * 1024 * 1024) << u"/page"_s << mebibyte
        << HttpFailureKind::TooLarge << u"页面超过 1 MiB，已放弃读取"_s;
    QTest::newRow("announced length past the limit")
        << FixtureReply::announced(2 * 1024 * 1024) << u"/page"_s << mebibyte
        << HttpFailureKind::TooLarge << u"页面超过 1 MiB，已放弃读取"_s;
    QTest::newRow("200 whose body does not decompress")
        << FixtureReply::page("not gzip at all").withHeader("Content-Encoding", "gzip")
        << u"/page"_s << mebibyte << HttpFailureKind::CorruptCompressedBody
        << u"压缩的页面已损坏，无法解压（incorrect header check）"_s;
    QTest::newRow("gzip cut short")
        << FixtureReply::truncatedGzip(QByteArray(2000, 'x')) << u"/page"_s << mebibyte
        << HttpFailureKind::CompressedBodyCutShort
        << u"压缩的页面不完整：数据在压缩流结束之前就断了"_s;
    // The bomb check stops it long before the size limit would.
    QTest::newRow("decompression bomb")
        << FixtureReply::page(qCompress(QByteArray(32 * mebibyte, '\0'), 9).sliced(4))
               .withHeader("Content-Encoding", "deflate")
        << u"/page"_s << 64 * mebibyte << HttpFailureKind::DecompressionBomb
        << u"压缩的页面解压后超过原来的 40 倍，疑为压缩炸弹，已放弃读取"_s;
    QTest::newRow("invalid chunk size")
        << FixtureReply::invalidChunkSize() << u"/page"_s << mebibyte
        << HttpFailureKind::InvalidChunkSize << u"分块传输的块大小无效：“zz”"_s;
    QTest::newRow("negative chunk size")
        << FixtureReply::negativeChunkSize() << u"/page"_s << mebibyte
        << HttpFailureKind::NegativeChunkSize << u"分块传输的块大小为负数：“-5”"_s;
    QTest::newRow("overflowing chunk size")
        << FixtureReply::oversizedChunkSize() << u"/page"_s << mebibyte
        << HttpFailureKind::OversizedChunkSize
        << u"分块传输的块大小超出范围：“10000000000000000000”"_s;
    QTest::newRow("chunked body without its end")
        << FixtureReply::unfinishedChunks("file-name\">x</span>") << u"/page"_s << mebibyte
        << HttpFailureKind::UnfinishedChunks << u"分块传输的页面没有最后一块，连接就被关闭了"_s;
    QTest::newRow("two Content-Length that disagree")
        << FixtureReply::conflictingLengths("0123456789") << u"/page"_s << mebibyte
        << HttpFailureKind::InvalidContentLength << u"服务器给出的页面长度无效：“10, 17”"_s;
    QTest::newRow("garbage status line")
        << FixtureReply::garbageStatusLine() << u"/page"_s << mebibyte << HttpFailureKind::NotHttp
        << u"服务器的回答不是 HTTP：开头是“SPDY/”"_s;
    QTest::newRow("redirect to another scheme")
        << FixtureReply::redirect("file:///etc/passwd") << u"/page"_s << mebibyte
        << HttpFailureKind::RefusedRedirect << u"拒绝重定向到：file:///etc/passwd"_s;
    QTest::newRow("TLS with a plain HTTP server")
        << FixtureReply() << u"tls"_s << mebibyte << HttpFailureKind::Failed << any;
    QTest::newRow("unreadable address")
        << FixtureReply() << u"http://exa mple.com:x/"_s << mebibyte << HttpFailureKind::Failed
        << u"地址无效：http://exa mple.com:x/"_s;
    QTest::newRow("not a web address")
        << FixtureReply() << u"file:///etc/hostname"_s << mebibyte << HttpFailureKind::Failed
        << u"不支持的地址：file:///etc/hostname"_s;
    QTest::newRow("refused port") << FixtureReply() << u"refused"_s << mebibyte
                                  << HttpFailureKind::Failed << any;
}

void QtHttpClientTest::failsWithAKindAndADescription() {
    QFETCH(FixtureReply, reply);
    QFETCH(QString, path);
    QFETCH(qint64, limit);
    QFETCH(HttpFailureKind, kind);
    QFETCH(QString, description);
    m_server->serve("/page", reply);

    if (path == u"refused")
        path = u"http://127.0.0.1:"_s + QString::number(m_server->refusedPort()) + u"/page"_s;
    if (path == u"tls")
        path = u"https://127.0.0.1:"_s + QString::number(m_server->port()) + u"/page"_s;
    HttpRequest request = requestFor(path.startsWith(u'/') ? m_server->url(path) : path);
    request.timeout = std::chrono::milliseconds(300);
    request.maxBodySize = limit;
    const auto outcome = m_client.send(request);

    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    QVERIFY(failure);
    QCOMPARE(failure->kind, kind);
    if (description.isNull())
        QVERIFY(!failure->description.isEmpty());
    else
        QCOMPARE(failure->description, description);
}

void QtHttpClientTest::followsARedirect() {
    m_server->serve("/old", FixtureReply::redirect("/new"));
    m_server->serve("/new", FixtureReply::page("moved here"));

    const auto outcome = m_client.send(requestFor(m_server->url(u"/old"_s)));

    QVERIFY(std::holds_alternative<platform::HttpResponse>(outcome));
    QCOMPARE(std::get<platform::HttpResponse>(outcome).body, "moved here"_ba);
}

void QtHttpClientTest::followsTenRedirectsAtMost() {
    // A ring of redirects; how far round it the requests got counts the
    // redirects followed, whatever requests Qt may have sent twice.
    constexpr int ring = 30;
    for (int hop = 0; hop < ring; ++hop)
        m_server->serve("/hop/" + QByteArray::number(hop),
                        FixtureReply::redirect("/hop/" + QByteArray::number((hop + 1) % ring)));

    const auto outcome = m_client.send(requestFor(m_server->url(u"/hop/0"_s)));

    QVERIFY(std::holds_alternative<platform::HttpFailure>(outcome));
    QCOMPARE(std::get<platform::HttpFailure>(outcome).kind, HttpFailureKind::TooManyRedirects);
    int farthest = 0;
    for (const fixtures::RecordedRequest &request : m_server->requests())
        farthest = std::max(farthest, request.target.sliced(5).toInt());
    QCOMPARE(farthest, 10);
}

void QtHttpClientTest::abortEndsTheRequestInFlight() {
    m_server->serve("/wait", FixtureReply::silent());
    m_server->serve("/page", FixtureReply::page("ok"));
    connect(m_server.get(), &HttpFixtureServer::requestReceived, this,
            [this](const fixtures::RecordedRequest &request) {
                if (request.target == "/wait")
                    m_client.abort();
            });

    const auto aborted = m_client.send(requestFor(m_server->url(u"/wait"_s)));
    const auto next = m_client.send(requestFor(m_server->url(u"/page"_s)));

    QVERIFY(std::holds_alternative<platform::HttpFailure>(aborted));
    QCOMPARE(std::get<platform::HttpFailure>(aborted).kind, HttpFailureKind::Aborted);
    QVERIFY(std::holds_alternative<platform::HttpResponse>(next));
}

void QtHttpClientTest::abortWhileIdleChangesNothing() {
    m_server->serve("/page", FixtureReply::page("ok"));

    m_client.abort();
    const auto outcome = m_client.send(requestFor(m_server->url(u"/page"_s)));

    QVERIFY(std::holds_alternative<platform::HttpResponse>(outcome));
}

void QtHttpClientTest::refusesASecondRequestWhileOneIsInFlight() {
    m_server->serve("/first", FixtureReply::page("first"));
    m_server->serve("/second", FixtureReply::page("second"));
    std::optional<platform::HttpOutcome> nested;
    connect(m_server.get(), &HttpFixtureServer::requestReceived, this,
            [this, &nested](const fixtures::RecordedRequest &request) {
                if (request.target == "/first")
                    nested = m_client.send(requestFor(m_server->url(u"/second"_s)));
            });

    const auto outcome = m_client.send(requestFor(m_server->url(u"/first"_s)));

    QVERIFY(std::holds_alternative<platform::HttpResponse>(outcome));
    QVERIFY(nested && std::holds_alternative<platform::HttpFailure>(*nested));
    QCOMPARE(m_server->requests().size(), 1);
}

void QtHttpClientTest::keepsNoCookie() {
    m_server->serve("/set", FixtureReply::page("ok").withHeader("Set-Cookie", "session=1; Path=/"));
    m_server->serve("/page", FixtureReply::page("ok"));

    m_client.send(requestFor(m_server->url(u"/set"_s)));
    m_client.send(requestFor(m_server->url(u"/page"_s)));

    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(!m_server->requests().at(1).hasHeader("cookie"));
}

void QtHttpClientTest::reusesNoConnection() {
    m_server->serve("/page", FixtureReply::page("ok").keptOpen());

    m_client.send(requestFor(m_server->url(u"/page"_s)));
    m_client.send(requestFor(m_server->url(u"/page"_s)));

    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE_NE(m_server->requests().at(0).connection, m_server->requests().at(1).connection);
}
