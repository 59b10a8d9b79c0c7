// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_qt_http_client.h"

#include "failure_detail.h"

#include <QMetaEnum>
#include <QTest>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;
using fixtures::HttpFixtureServer;
using fixtures::TrustedAuthority;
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
    if (failure == nullptr)
        return {};
    return QString::fromLatin1(
               QMetaEnum::fromType<HttpFailureKind>().valueToKey(int(failure->kind))) +
           u' ' + detailOf(*failure);
}

} // namespace

void TestQtHttpClient::sendsTheRequestAsDescribed_data() {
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

void TestQtHttpClient::sendsTheRequestAsDescribed() {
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

void TestQtHttpClient::givesBackTheWholeAnswer_data() {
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

void TestQtHttpClient::givesBackTheWholeAnswer() {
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

void TestQtHttpClient::failsWithAKindAndItsDetail_data() {
    QTest::addColumn<FixtureReply>("reply");
    // The address asked for: a path on the server, or an address of its own.
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<HttpFailureKind>("kind");
    // As detailOf() gives it, SERVER standing for the server's "host:port".
    QTest::addColumn<QString>("detail");

    const qint64 mebibyte = 1024 * 1024;
    QTest::newRow("no answer in time")
        << FixtureReply::silent() << u"/page"_s << mebibyte << HttpFailureKind::TimedOut
        << u"address=SERVER limit=300"_s;
    QTest::newRow("closed mid-body")
        << FixtureReply::truncated(QByteArray(1000, 'a'), 100) << u"/page"_s << mebibyte
        << HttpFailureKind::BodyCutShort << u"expected=1000 received=100"_s;
    // A reset reads as the end of the connection: what came before it counts.
    QTest::newRow("reset mid-body")
        << FixtureReply::reset(QByteArray(1000, 'a'), 100) << u"/page"_s << mebibyte
        << HttpFailureKind::BodyCutShort << u"expected=1000 received=100"_s;
    QTest::newRow("body grows past the limit")
        << FixtureReply::endless(8 * mebibyte) << u"/page"_s << mebibyte
        << HttpFailureKind::TooLarge << u"limit=1048576"_s;
    QTest::newRow("announced length past the limit")
        << FixtureReply::announced(2 * mebibyte) << u"/page"_s << mebibyte
        << HttpFailureKind::TooLarge << u"limit=1048576"_s;
    QTest::newRow("200 whose body does not decompress")
        << FixtureReply::page("not gzip at all").withHeader("Content-Encoding", "gzip")
        << u"/page"_s << mebibyte << HttpFailureKind::CorruptCompressedBody
        << u"library=incorrect header check"_s;
    QTest::newRow("gzip cut short")
        << FixtureReply::truncatedGzip(QByteArray(2000, 'x')) << u"/page"_s << mebibyte
        << HttpFailureKind::CompressedBodyCutShort << QString();
    // The bomb check stops it long before the size limit would.
    QTest::newRow("decompression bomb")
        << FixtureReply::page(qCompress(QByteArray(32 * mebibyte, '\0'), 9).sliced(4))
               .withHeader("Content-Encoding", "deflate")
        << u"/page"_s << 64 * mebibyte << HttpFailureKind::DecompressionBomb << u"limit=40"_s;
    QTest::newRow("invalid chunk size")
        << FixtureReply::invalidChunkSize() << u"/page"_s << mebibyte
        << HttpFailureKind::InvalidChunkSize << u"excerpt=zz"_s;
    QTest::newRow("negative chunk size")
        << FixtureReply::negativeChunkSize() << u"/page"_s << mebibyte
        << HttpFailureKind::NegativeChunkSize << u"excerpt=-5"_s;
    QTest::newRow("overflowing chunk size")
        << FixtureReply::oversizedChunkSize() << u"/page"_s << mebibyte
        << HttpFailureKind::OversizedChunkSize << u"excerpt=10000000000000000000"_s;
    QTest::newRow("chunked body without its end")
        << FixtureReply::unfinishedChunks("file-name\">x</span>") << u"/page"_s << mebibyte
        << HttpFailureKind::UnfinishedChunks << QString();
    QTest::newRow("two Content-Length that disagree")
        << FixtureReply::conflictingLengths("0123456789") << u"/page"_s << mebibyte
        << HttpFailureKind::InvalidContentLength << u"excerpt=10, 17"_s;
    QTest::newRow("garbage status line")
        << FixtureReply::garbageStatusLine() << u"/page"_s << mebibyte << HttpFailureKind::NotHttp
        << u"excerpt=SPDY/"_s;
    QTest::newRow("redirect to another scheme")
        << FixtureReply::redirect("file:///etc/passwd") << u"/page"_s << mebibyte
        << HttpFailureKind::RefusedRedirect << u"address=file:///etc/passwd"_s;
    QTest::newRow("TLS with a plain HTTP server")
        << FixtureReply() << u"tls"_s << mebibyte << HttpFailureKind::TlsHandshakeFailed
        << u"address=SERVER"_s;
    QTest::newRow("unreadable address")
        << FixtureReply() << u"http://exa mple.com:x/"_s << mebibyte
        << HttpFailureKind::InvalidAddress << u"address=http://exa mple.com:x/"_s;
    QTest::newRow("not a web address")
        << FixtureReply() << u"file:///etc/hostname"_s << mebibyte
        << HttpFailureKind::UnsupportedAddress << u"address=file:///etc/hostname"_s;
    QTest::newRow("refused port") << FixtureReply() << u"refused"_s << mebibyte
                                  << HttpFailureKind::ConnectionRefused << u"address=SERVER"_s;
}

void TestQtHttpClient::failsWithAKindAndItsDetail() {
    QFETCH(FixtureReply, reply);
    QFETCH(QString, path);
    QFETCH(qint64, limit);
    QFETCH(HttpFailureKind, kind);
    QFETCH(QString, detail);
    m_server->serve("/page", reply);

    quint16 port = m_server->port();
    if (path == u"refused")
        port = m_server->refusedPort();
    if (path == u"refused" || path == u"tls")
        path = (path == u"tls" ? u"https"_s : u"http"_s) + u"://127.0.0.1:"_s +
               QString::number(port) + u"/page"_s;
    HttpRequest request = requestFor(path.startsWith(u'/') ? m_server->url(path) : path);
    request.timeout = std::chrono::milliseconds(300);
    request.maxBodySize = limit;
    const auto outcome = m_client.send(request);

    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    QVERIFY(failure);
    QCOMPARE(failure->kind, kind);
    QCOMPARE(detailOf(*failure),
             detail.replace(u"SERVER"_s, u"127.0.0.1:"_s + QString::number(port)));
}

void TestQtHttpClient::failsOverTlsWithTheCertificatesProblems_data() {
    // The certificate the server shows (tests/support/fixtures/certificates).
    QTest::addColumn<QString>("certificate");
    // Whether the client trusts the test authority.
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QString>("detail");

    QTest::newRow("expired") << u"expired.pem"_s << true
                             << u"address=SERVER tls=Expired@2001-01-01"_s;
    QTest::newRow("not yet valid")
        << u"not-yet-valid.pem"_s << true << u"address=SERVER tls=NotYetValid@2100-01-01"_s;
    QTest::newRow("for another host")
        << u"other-host.pem"_s << true << u"address=SERVER tls=HostNameMismatch"_s;
    QTest::newRow("signed by itself")
        << u"self-signed.pem"_s << true << u"address=SERVER tls=SelfSigned"_s;
    QTest::newRow("from an authority not trusted")
        << u"good.pem"_s << false << u"address=SERVER tls=UntrustedIssuer"_s;
}

// Every problem the TLS library finds with the certificate is kept, each
// once, so that the user learns which; a good certificate gives the page.
void TestQtHttpClient::failsOverTlsWithTheCertificatesProblems() {
    QFETCH(QString, certificate);
    QFETCH(bool, trusted);
    QFETCH(QString, detail);
    HttpFixtureServer server;
    QVERIFY(server.listenTls(certificate));
    server.serve("/page", FixtureReply::page("over TLS"));
    const TrustedAuthority authority(trusted);

    const auto outcome = m_client.send(requestFor(server.url(u"/page"_s)));

    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    QVERIFY(failure);
    QCOMPARE(failure->kind, HttpFailureKind::TlsCertificate);
    QCOMPARE(detailOf(*failure),
             detail.replace(u"SERVER"_s, u"127.0.0.1:"_s + QString::number(server.port())));
    QVERIFY(server.requests().isEmpty());
}

void TestQtHttpClient::readsAPageOverTls() {
    HttpFixtureServer server;
    QVERIFY(server.listenTls(u"good.pem"_s));
    server.serve("/page", FixtureReply::page("over TLS"));
    server.serve("/down", FixtureReply::redirect("http://127.0.0.1:1/page"));
    const TrustedAuthority authority(true);

    const auto outcome = m_client.send(requestFor(server.url(u"/page"_s)));
    QVERIFY2(std::holds_alternative<platform::HttpResponse>(outcome),
             qPrintable(failureText(outcome)));
    QCOMPARE(std::get<platform::HttpResponse>(outcome).body, "over TLS"_ba);

    // Never from https down to http.
    const auto down = m_client.send(requestFor(server.url(u"/down"_s)));
    const auto *failure = std::get_if<platform::HttpFailure>(&down);
    QVERIFY(failure);
    QCOMPARE(failure->kind, HttpFailureKind::InsecureRedirect);
    QCOMPARE(failure->address, u"http://127.0.0.1:1/page"_s);
}

// The time-out bounds silence, counted from the last byte received: a page
// that keeps coming, however slowly, is read to its end.
void TestQtHttpClient::aTrickleOutlastsTheTimeOut() {
    const QByteArray body(40, 'a');
    m_server->serve("/page", FixtureReply::trickled(body, 50));
    HttpRequest request = requestFor(m_server->url(u"/page"_s));
    request.timeout = std::chrono::milliseconds(1000);

    const auto outcome = m_client.send(request);

    QVERIFY2(std::holds_alternative<platform::HttpResponse>(outcome),
             qPrintable(failureText(outcome)));
    QCOMPARE(std::get<platform::HttpResponse>(outcome).body, body);
}

void TestQtHttpClient::followsARedirect() {
    m_server->serve("/old", FixtureReply::redirect("/new"));
    m_server->serve("/new", FixtureReply::page("moved here"));

    const auto outcome = m_client.send(requestFor(m_server->url(u"/old"_s)));

    QVERIFY(std::holds_alternative<platform::HttpResponse>(outcome));
    QCOMPARE(std::get<platform::HttpResponse>(outcome).body, "moved here"_ba);
}

void TestQtHttpClient::followsTenRedirectsAtMost() {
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

void TestQtHttpClient::abortEndsTheRequestInFlight() {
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

void TestQtHttpClient::abortWhileIdleChangesNothing() {
    m_server->serve("/page", FixtureReply::page("ok"));

    m_client.abort();
    const auto outcome = m_client.send(requestFor(m_server->url(u"/page"_s)));

    QVERIFY(std::holds_alternative<platform::HttpResponse>(outcome));
}

void TestQtHttpClient::refusesASecondRequestWhileOneIsInFlight() {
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

void TestQtHttpClient::keepsNoCookie() {
    m_server->serve("/set", FixtureReply::page("ok").withHeader("Set-Cookie", "session=1; Path=/"));
    m_server->serve("/page", FixtureReply::page("ok"));

    m_client.send(requestFor(m_server->url(u"/set"_s)));
    m_client.send(requestFor(m_server->url(u"/page"_s)));

    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(!m_server->requests().at(1).hasHeader("cookie"));
}

void TestQtHttpClient::reusesNoConnection() {
    m_server->serve("/page", FixtureReply::page("ok").keptOpen());

    m_client.send(requestFor(m_server->url(u"/page"_s)));
    m_client.send(requestFor(m_server->url(u"/page"_s)));

    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE_NE(m_server->requests().at(0).connection, m_server->requests().at(1).connection);
}

QTEST_GUILESS_MAIN(TestQtHttpClient)
