// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_curl_http_client.h"

#include "compressed_streams.h"
#include "failure_detail.h"
#include "fixtures/fixture_proxy.h"
#include "proxy_variables.h"
#include "test_resolver.h"

#include <QElapsedTimer>
#include <QMetaEnum>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using fixtures::FixtureProxy;
using fixtures::FixtureReply;
using fixtures::HttpFixtureServer;
using platform::HttpFailureKind;
using platform::HttpMethod;
using platform::HttpRequest;

Q_DECLARE_METATYPE(fixtures::FixtureReply)
Q_DECLARE_METATYPE(platform::HttpMethod)
Q_DECLARE_METATYPE(platform::HttpFailureKind)
Q_DECLARE_METATYPE(fixtures::FixtureProxy::Tunnels)

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// The body's limit in the cases of raw answers: past the 10 MiB from which an
// expansion counts as a bomb.
constexpr qint64 rawLimit = 16 * mebibyte;

HttpRequest requestFor(const QString &url) {
    HttpRequest request;
    request.url = url;
    request.timeout = std::chrono::milliseconds(5000);
    return request;
}

QString kindName(HttpFailureKind kind) {
    return QString::fromLatin1(QMetaEnum::fromType<HttpFailureKind>().valueToKey(int(kind)));
}

QString failureText(const platform::HttpOutcome &outcome) {
    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    if (failure == nullptr)
        return {};
    return kindName(failure->kind) + u' ' + detailOf(*failure);
}

// Whether `detail` is `expected`, where an `expected` ending in "*" only has
// to start with the rest: the HTTP library's own words are not pinned down.
bool detailMatches(const QString &detail, const QString &expected) {
    if (expected.endsWith(u'*'))
        return detail.startsWith(expected.chopped(1));
    return detail == expected;
}

QByteArray head(const QByteArray &fields) {
    return "HTTP/1.1 200 OK\r\n" + fields + "\r\n";
}

QByteArray withLength(const QByteArray &body, const QByteArray &fields = {}) {
    return head(fields + "Content-Length: " + QByteArray::number(body.size()) + "\r\n") + body;
}

QByteArray chunkedHead(const QByteArray &fields = {}) {
    return head(fields + "Transfer-Encoding: chunked\r\n");
}

// A head of `size` bytes of short fields, as a server might trickle it.
QByteArray longHead(qsizetype size) {
    QByteArray text = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; text.size() < size; ++i)
        text += "X-Filler-" + QByteArray::number(i) + ": h\r\n";
    return text + "Content-Length: 2\r\n\r\nhi";
}

// A head of exactly `size` bytes, line ends included, before the body "hi".
QByteArray headOfSize(qsizetype size) {
    QByteArray text = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
    const QByteArray last = "X-Last: \r\n\r\n";
    for (int i = 0; text.size() + 64 + last.size() < size; ++i)
        text += "X-Filler-" + QByteArray::number(i) + ": h\r\n";
    return text + "X-Last: " + QByteArray(size - text.size() - last.size(), 'h') + "\r\n\r\nhi";
}

// A listener on [::1] at `port` whose accept queue is full and that never
// accepts, so that no connection to it is ever made: an IPv6 route that does
// not answer. Stuck only where the system has an IPv6 loopback.
class StuckIpv6Listener {
public:
    explicit StuckIpv6Listener(quint16 port) {
        sockaddr_in6 address{};
        address.sin6_family = AF_INET6;
        address.sin6_port = htons(port);
        address.sin6_addr = in6addr_loopback;
        m_listener = ::socket(AF_INET6, SOCK_STREAM, 0);
        const int only = 1;
        if (m_listener < 0 ||
            ::setsockopt(m_listener, IPPROTO_IPV6, IPV6_V6ONLY, &only, sizeof only) != 0 ||
            ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
            ::listen(m_listener, 0) != 0)
            return;
        // Connections that fill the queue, until one is no longer taken in.
        for (int i = 0; i < 16 && !m_stuck; ++i) {
            const int queued = ::socket(AF_INET6, SOCK_STREAM | SOCK_NONBLOCK, 0);
            m_queued.push_back(queued);
            ::connect(queued, reinterpret_cast<sockaddr *>(&address), sizeof address);
            pollfd made{.fd = queued, .events = POLLOUT, .revents = 0};
            m_stuck = ::poll(&made, 1, 300) == 0;
        }
    }
    ~StuckIpv6Listener() {
        for (const int queued : m_queued)
            ::close(queued);
        if (m_listener >= 0)
            ::close(m_listener);
    }
    StuckIpv6Listener(const StuckIpv6Listener &) = delete;
    StuckIpv6Listener &operator=(const StuckIpv6Listener &) = delete;

    bool isStuck() const { return m_stuck; }

private:
    int m_listener = -1;
    std::vector<int> m_queued;
    bool m_stuck = false;
};

} // namespace

void TestCurlHttpClient::cleanup() {
    unsetProxyVariables();
    m_client.resolveForTests({});
    m_client.trustForTests({});
    m_server.reset();
}

void TestCurlHttpClient::sendsTheRequestAsDescribed_data() {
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
    // Past libcurl's threshold for "Expect: 100-continue", which it is told not to send.
    QTest::newRow("post with a large body") << HttpMethod::Post << QByteArray(2 * mebibyte, 'a')
                                            << "application/x-www-form-urlencoded"_ba
                                            << "POST"_ba;
}

void TestCurlHttpClient::sendsTheRequestAsDescribed() {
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

    QVERIFY2(std::holds_alternative<platform::HttpResponse>(outcome),
             qPrintable(failureText(outcome)));
    QCOMPARE(m_server->requests().size(), 1);
    const fixtures::RecordedRequest &sent = m_server->requests().first();
    QCOMPARE(sent.method, wireMethod);
    QCOMPARE(sent.target, "/page?q=1"_ba);
    QCOMPARE(sent.body, body);
    QCOMPARE(sent.hasHeader("content-type"), !contentType.isEmpty());
    QCOMPARE(sent.header("content-type"), contentType);
    QCOMPARE(sent.header("connection").toLower(), "close"_ba);
    QCOMPARE(sent.header("host"), "127.0.0.1:"_ba + QByteArray::number(m_server->port()));
    QVERIFY(!sent.hasHeader("expect"));
    // Only codings whose end the client can check.
    QCOMPARE(sent.header("accept-encoding"), "gzip, deflate"_ba);
}

void TestCurlHttpClient::givesBackTheWholeAnswer_data() {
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
    // libcurl passes over a field whose name has a space before the colon,
    // and so does the client: the page is not cut to 20 bytes.
    const QByteArray page = "<span class=\"file-name\">报告.pdf</span>" + QByteArray(40, ' ');
    QTest::newRow("Content-Length with a space before its colon")
        << FixtureReply::raw(head("Content-Length : 20\r\n") + page) << 200 << page << QByteArray();
    // The status is judged before the coding: a 404 is a 404, in any coding.
    QTest::newRow("404 in a coding not asked for")
        << FixtureReply::status(404, "xyz").withHeader("Content-Encoding", "br") << 404
        << QByteArray() << QByteArray();
    QTest::newRow("503 whose gzip body is corrupt")
        << FixtureReply::status(503, "not gzip").withHeader("Content-Encoding", "gzip") << 503
        << QByteArray() << QByteArray();
}

void TestCurlHttpClient::givesBackTheWholeAnswer() {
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

void TestCurlHttpClient::readsWholeAnswers_data() {
    // The bytes the server sends before it closes the connection.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");

    const QByteArray page = "<span class=\"file-name\">报告.pdf</span>";
    const QByteArray none;
    QTest::newRow("Content-Length") << withLength(page) << 200 << page << none;
    QTest::newRow("bytes past the length are not the body")
        << withLength(page) + "extra" << 200 << page << none;
    QTest::newRow("until the connection closes") << head({}) + page << 200 << page << none;
    QTest::newRow("a head of the largest size taken")
        << headOfSize(platform::maxHeadBytes) << 200 << "hi"_ba << none;
    QTest::newRow("HTTP/1.0") << "HTTP/1.0 200 OK\r\n\r\n" + page << 200 << page << none;
    QTest::newRow("line ends without CR")
        << "HTTP/1.1 200 OK\nContent-Length: 2\n\nhi"_ba << 200 << "hi"_ba << none;
    QTest::newRow("a field continued on the next line")
        << withLength("hi", "Content-Type: text/html;\r\n\tcharset=gbk\r\n") << 200 << "hi"_ba
        << "text/html; charset=gbk"_ba;
    QTest::newRow("100 Continue before the answer")
        << "HTTP/1.1 100 Continue\r\n\r\n"_ba + withLength(page) << 200 << page << none;
    QTest::newRow("a status that is not 200")
        << "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"_ba << 404 << "gone"_ba << none;
    QTest::newRow("204 has no body, whatever its length says")
        << "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n"_ba << 204 << none << none;
    QTest::newRow("the same length twice")
        << head("Content-Length: 2, 2\r\nContent-Length: 002\r\n") + "hi" << 200 << "hi"_ba << none;
    QTest::newRow("chunks with an extension and a trailer")
        << chunkedHead() + "5;name=value\r\nhello\r\n6\r\n world\r\n0\r\nExpires: 0\r\n\r\n"
        << 200 << "hello world"_ba << none;
    QTest::newRow("chunk sizes in capitals, with leading zeros and a space")
        << chunkedHead() + "0000A \r\n0123456789\r\n0\r\n\r\n"
        << 200 << "0123456789"_ba << none;
    QTest::newRow("gzip") << withLength(fixtures::gzip(page), "Content-Encoding: gzip\r\n") << 200
                          << page << none;
    QTest::newRow("gzip in two members")
        << withLength(fixtures::gzip("file-name\">") + fixtures::gzip("a</span>"),
                      "Content-Encoding: x-gzip\r\n")
        << 200 << "file-name\">a</span>"_ba << none;
    QTest::newRow("gzip in chunks")
        << chunkedHead("Content-Encoding: gzip\r\n") + "3\r\n" + fixtures::gzip(page).first(3) +
               "\r\n" + QByteArray::number(fixtures::gzip(page).size() - 3, 16) + "\r\n" +
               fixtures::gzip(page).sliced(3) + "\r\n0\r\n\r\n"
        << 200 << page << none;
    QTest::newRow("deflate as a zlib stream")
        << withLength(zlibStream(page), "Content-Encoding: deflate\r\n") << 200 << page << none;
    QTest::newRow("deflate without the zlib wrapper")
        << withLength(rawDeflate(page), "Content-Encoding: deflate\r\n") << 200 << page << none;
    QTest::newRow("an empty body with a content coding")
        << head("Content-Encoding: gzip\r\nContent-Length: 0\r\n") << 200 << none << none;
    QTest::newRow("identity coding")
        << withLength(page, "Content-Encoding: identity\r\n") << 200 << page << none;
}

platform::HttpOutcome TestCurlHttpClient::sendRaw(const QByteArray &bytes) {
    m_server->serve("/page", FixtureReply::raw(bytes));
    HttpRequest request = requestFor(m_server->url(u"/page"_s));
    request.maxBodySize = rawLimit;
    return m_client.send(request);
}

void TestCurlHttpClient::readsWholeAnswers() {
    QFETCH(QByteArray, bytes);
    const auto outcome = sendRaw(bytes);

    const auto *response = std::get_if<platform::HttpResponse>(&outcome);
    QVERIFY2(response, qPrintable(failureText(outcome)));
    QTEST(response->status, "status");
    QTEST(response->body, "body");
    QTEST(response->contentType, "contentType");
}

void TestCurlHttpClient::brokenAnswersFailWithTheirOwnKind_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<HttpFailureKind>("kind");

    using Kind = HttpFailureKind;
    const QByteArray page = "<span class=\"file-name\">报告.pdf</span>" + QByteArray(500, ' ');
    const QByteArray gzipped = fixtures::gzip(page);
    const QByteArray gzipHead = "Content-Encoding: gzip\r\n";

    QTest::newRow("no status line") << "SPDY/9 okay fine\r\n\r\n"_ba << Kind::NotHttp;
    QTest::newRow("a status line without a code") << "HTTP/1.1 OK\r\n\r\n"_ba << Kind::NotHttp;
    QTest::newRow("nothing before the close") << QByteArray() << Kind::HeadCutShort;
    // libcurl takes this for a whole, empty 200.
    QTest::newRow("closed inside the head")
        << "HTTP/1.1 200 OK\r\nContent-Le"_ba << Kind::HeadCutShort;
    QTest::newRow("a header line past 100 KiB")
        << "HTTP/1.1 200 OK\r\nX-Filler: "_ba + QByteArray(5 * mebibyte, 'h') << Kind::HeadTooLarge;
    QTest::newRow("a head past 300 KiB") << longHead(400 * 1024) << Kind::HeadTooLarge;
    QTest::newRow("Content-Length no number")
        << head("Content-Length: 12a\r\n") + "hi" << Kind::InvalidContentLength;
    QTest::newRow("Content-Length in hexadecimal")
        << head("Content-Length: 0x7b\r\n") + "hi" << Kind::InvalidContentLength;
    QTest::newRow("Content-Length of two numbers")
        << head("Content-Length: 1 23\r\n") + "hi" << Kind::InvalidContentLength;
    // libcurl refuses this one itself, before the client sees the field.
    QTest::newRow("Content-Length negative")
        << head("Content-Length: -1\r\n") + "hi" << Kind::MalformedHead;
    QTest::newRow("two Content-Length that disagree")
        << head("Content-Length: 2\r\nContent-Length: 9\r\n") + "hi" << Kind::InvalidContentLength;
    QTest::newRow("a length past the limit")
        << head("Content-Length: " + QByteArray::number(rawLimit + 1) + "\r\n") << Kind::TooLarge;
    QTest::newRow("closed before the length")
        << head("Content-Length: 10\r\n") + "abc" << Kind::BodyCutShort;
    QTest::newRow("a body until the close past the limit")
        << head({}) + QByteArray(rawLimit + 1, 'x') << Kind::TooLarge;
    // libcurl tells every broken chunk by one error.
    QTest::newRow("chunk size no number")
        << chunkedHead() + "zz\r\nfile-name\">x</span>\r\n0\r\n\r\n"
        << Kind::BrokenChunks;
    QTest::newRow("chunk size empty") << chunkedHead() + "\r\nhi\r\n0\r\n\r\n"
                                      << Kind::BrokenChunks;
    QTest::newRow("chunk size negative") << chunkedHead() + "5\r\nfile-\r\n-5\r\nname\r\n0\r\n\r\n"
                                         << Kind::BrokenChunks;
    QTest::newRow("chunk size overflowing")
        << chunkedHead() + "10000000000000000000\r\nfile-name\r\n0\r\n\r\n"
        << Kind::BrokenChunks;
    QTest::newRow("chunk longer than its size") << chunkedHead() + "3\r\nhello\r\n0\r\n\r\n"
                                                << Kind::BrokenChunks;
    QTest::newRow("chunks past the limit")
        << chunkedHead() + QByteArray::number(rawLimit + 1, 16) + "\r\n" +
               QByteArray(rawLimit + 1, 'x') + "\r\n0\r\n\r\n"
        << Kind::TooLarge;
    QTest::newRow("closed before the last chunk") << chunkedHead() + "5\r\nhello\r\n"
                                                  << Kind::UnfinishedChunks;
    QTest::newRow("closed inside a chunk") << chunkedHead() + "5\r\nhe" << Kind::UnfinishedChunks;
    QTest::newRow("gzip cut short")
        << withLength(gzipped.first(gzipped.size() / 2), gzipHead) << Kind::CompressedBodyCutShort;
    QTest::newRow("gzip without its last byte")
        << withLength(gzipped.chopped(1), gzipHead) << Kind::CompressedBodyCutShort;
    QTest::newRow("deflate cut short")
        << withLength(zlibStream(page).chopped(6), "Content-Encoding: deflate\r\n")
        << Kind::CompressedBodyCutShort;
    QTest::newRow("corrupt gzip in a chunk read whole")
        << chunkedHead(gzipHead) + "5\r\n<span\r\n0\r\n\r\n"
        << Kind::CorruptCompressedBody;
    QTest::newRow("gzip cut short until the close")
        << head(gzipHead) + gzipped.first(20) << Kind::CompressedBodyCutShort;
    QTest::newRow("corrupt gzip")
        << withLength(QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) +
                          QByteArray(64, '\xff'),
                      gzipHead)
        << Kind::CorruptCompressedBody;
    QTest::newRow("gzip with a wrong checksum")
        << withLength(gzipped.chopped(8) + QByteArray(8, '\0'), gzipHead)
        << Kind::CorruptCompressedBody;
    QTest::newRow("gzip followed by other bytes")
        << withLength(gzipped + "trailing", gzipHead) << Kind::CorruptCompressedBody;
    QTest::newRow("gzip bomb") << withLength(fixtures::gzip(QByteArray(12 * mebibyte, '\0')),
                                             gzipHead)
                               << Kind::DecompressionBomb;
    QTest::newRow("gzip past the limit")
        << withLength(fixtures::gzip(fixtures::pageLikeText(rawLimit + 1)), gzipHead)
        << Kind::TooLarge;
    QTest::newRow("a content coding not asked for")
        << withLength("xyz", "Content-Encoding: br\r\n") << Kind::UnsupportedContentCoding;
    QTest::newRow("two content codings")
        << withLength(fixtures::gzip(gzipped), "Content-Encoding: gzip, gzip\r\n")
        << Kind::UnsupportedContentCoding;
    QTest::newRow("a transfer coding other than chunked")
        << head("Transfer-Encoding: gzip, chunked\r\n") + "2\r\nhi\r\n0\r\n\r\n"
        << Kind::UnsupportedTransferCoding;
}

void TestCurlHttpClient::brokenAnswersFailWithTheirOwnKind() {
    QFETCH(QByteArray, bytes);
    const auto outcome = sendRaw(bytes);

    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    QVERIFY(failure);
    QTEST(failure->kind, "kind");
}

void TestCurlHttpClient::failuresKeepWhatBrokeTheAnswer_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("detail");

    const QByteArray gzipHead = "Content-Encoding: gzip\r\n";
    QTest::newRow("the start of what is no answer")
        << "SPDY/9 okay fine\r\n\r\n"_ba << u"excerpt=SPDY/"_s;
    // What libcurl read of the head in whole lines: the status line.
    QTest::newRow("the bytes before a close inside the head")
        << "HTTP/1.1 200 OK\r\nContent-Le"_ba << u"received=17"_s;
    QTest::newRow("lengths that disagree")
        << head("Content-Length: 2\r\nContent-Length: 9\r\n") + "hi" << u"excerpt=2, 9"_s;
    QTest::newRow("the bytes announced and received")
        << head("Content-Length: 10\r\n") + "abc" << u"expected=10 received=3"_s;
    QTest::newRow("libcurl's words for a broken chunk") << chunkedHead() + "zz\r\nx\r\n0\r\n\r\n"
                                                        << u"library=*"_s;
    QTest::newRow("the content coding")
        << withLength("xyz", "Content-Encoding: br\r\n") << u"excerpt=br"_s;
    QTest::newRow("the transfer coding")
        << head("Transfer-Encoding: gzip, chunked\r\n") << u"excerpt=gzip, chunked"_s;
    // Every head refused for its size names the bound on the whole head.
    const QString headBound = u"limit="_s + QString::number(platform::maxHeadBytes);
    QTest::newRow("the head's bound, a byte past it")
        << headOfSize(platform::maxHeadBytes + 1) << headBound;
    QTest::newRow("the head's bound, many tiny fields") << longHead(400 * 1024) << headBound;
    QTest::newRow("the head's bound, a header line past 100 KiB")
        << "HTTP/1.1 200 OK\r\nX-Filler: "_ba + QByteArray(mebibyte, 'h') << headBound;
    QTest::newRow("the body's limit")
        << head("Content-Length: " + QByteArray::number(rawLimit + 1) + "\r\n")
        << u"limit="_s + QString::number(rawLimit);
    QTest::newRow("the bomb's expansion")
        << withLength(fixtures::gzip(QByteArray(12 * mebibyte, '\0')), gzipHead) << u"limit=40"_s;
    QTest::newRow("zlib's words")
        << withLength(QByteArray("\x1f\x8b\x09\x00\x00\x00\x00\x00\x00\x03", 10) +
                          QByteArray(64, '\0'),
                      gzipHead)
        << u"library=unknown compression method"_s;
    QTest::newRow("nothing for a stream cut short")
        << withLength(fixtures::gzip("page").chopped(4), gzipHead) << QString();
}

void TestCurlHttpClient::failuresKeepWhatBrokeTheAnswer() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, detail);
    const auto outcome = sendRaw(bytes);

    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    QVERIFY(failure);
    QVERIFY2(detailMatches(detailOf(*failure), detail), qPrintable(detailOf(*failure)));
}

void TestCurlHttpClient::failsWithAKindAndItsDetail_data() {
    QTest::addColumn<FixtureReply>("reply");
    // The address asked for: a path on the server, or an address of its own.
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<HttpFailureKind>("kind");
    // As detailOf() gives it, SERVER standing for the server's "host:port";
    // one ending in "*" only has to start with the rest.
    QTest::addColumn<QString>("detail");

    QTest::newRow("no answer in time")
        << FixtureReply::silent() << u"/page"_s << mebibyte << HttpFailureKind::TimedOut
        << u"address=SERVER limit=300"_s;
    QTest::newRow("closed mid-body")
        << FixtureReply::truncated(QByteArray(1000, 'a'), 100) << u"/page"_s << mebibyte
        << HttpFailureKind::BodyCutShort << u"expected=1000 received=100"_s;
    QTest::newRow("reset mid-body")
        << FixtureReply::reset(QByteArray(1000, 'a'), 100) << u"/page"_s << mebibyte
        << HttpFailureKind::BodyCutShort << u"expected=1000 received=100"_s;
    // Without a length the close ends the body, but a reset is no close.
    QTest::newRow("reset mid-body without a length")
        << FixtureReply::resetUnframed(QByteArray(1000, 'a'), 100) << u"/page"_s << mebibyte
        << HttpFailureKind::BodyCutShort << u"received=100"_s;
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
        << HttpFailureKind::BrokenChunks << u"library=*"_s;
    QTest::newRow("negative chunk size")
        << FixtureReply::negativeChunkSize() << u"/page"_s << mebibyte
        << HttpFailureKind::BrokenChunks << u"library=*"_s;
    QTest::newRow("overflowing chunk size")
        << FixtureReply::oversizedChunkSize() << u"/page"_s << mebibyte
        << HttpFailureKind::BrokenChunks << u"library=*"_s;
    QTest::newRow("chunked body without its end")
        << FixtureReply::unfinishedChunks("file-name\">x</span>") << u"/page"_s << mebibyte
        << HttpFailureKind::UnfinishedChunks << QString();
    QTest::newRow("two Content-Length that disagree")
        << FixtureReply::conflictingLengths("0123456789") << u"/page"_s << mebibyte
        << HttpFailureKind::InvalidContentLength << u"excerpt=10, 17"_s;
    QTest::newRow("garbage status line")
        << FixtureReply::garbageStatusLine() << u"/page"_s << mebibyte << HttpFailureKind::NotHttp
        << u"excerpt=SPDY/"_s;
    // The head stops at the client's bound, long before the whole of it came.
    QTest::newRow("a head of 2 MiB trickled in small packets")
        << FixtureReply::rawTrickled(longHead(2 * mebibyte), 4096, 1) << u"/page"_s << mebibyte
        << HttpFailureKind::HeadTooLarge << u"limit="_s + QString::number(platform::maxHeadBytes);
    QTest::newRow("redirect to another scheme")
        << FixtureReply::redirect("file:///etc/passwd") << u"/page"_s << mebibyte
        << HttpFailureKind::RefusedRedirect << u"address=file:///etc/passwd"_s;
    QTest::newRow("a Location with a control byte")
        << FixtureReply::redirect("/a\x01"
                                  "b")
        << u"/page"_s << mebibyte << HttpFailureKind::RefusedRedirect << u"address=/a%01b"_s;
    // libcurl refuses a NUL in any field before the client sees it.
    QTest::newRow("a Location holding NUL")
        << FixtureReply::redirect(QByteArray("/a\0b", 4)) << u"/page"_s << mebibyte
        << HttpFailureKind::MalformedHead << u"library=*"_s;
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
    // test_resolver.cpp knows no name.
    QTest::newRow("a host that has no address")
        << FixtureReply() << u"http://pages.pindrel.invalid/file/a"_s << mebibyte
        << HttpFailureKind::HostNotFound << u"address=pages.pindrel.invalid"_s;
}

void TestCurlHttpClient::failsWithAKindAndItsDetail() {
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
    request.timeout = std::chrono::milliseconds(kind == HttpFailureKind::TimedOut ? 300 : 5000);
    request.maxBodySize = limit;
    const auto outcome = m_client.send(request);

    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    QVERIFY(failure);
    QCOMPARE(kindName(failure->kind), kindName(kind));
    const QString expected = detail.replace(u"SERVER"_s, u"127.0.0.1:"_s + QString::number(port));
    QVERIFY2(detailMatches(detailOf(*failure), expected), qPrintable(detailOf(*failure)));
}

void TestCurlHttpClient::failsOverTlsWithTheCertificatesProblems_data() {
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

// The problem the TLS library finds with the certificate is kept, with its
// date where it has one, so that the user learns which.
void TestCurlHttpClient::failsOverTlsWithTheCertificatesProblems() {
    QFETCH(QString, certificate);
    QFETCH(bool, trusted);
    QFETCH(QString, detail);
    HttpFixtureServer server;
    QVERIFY(server.listenTls(certificate));
    server.serve("/page", FixtureReply::page("over TLS"));
    if (trusted)
        m_client.trustForTests(HttpFixtureServer::authorityFile());

    const auto outcome = m_client.send(requestFor(server.url(u"/page"_s)));

    const auto *failure = std::get_if<platform::HttpFailure>(&outcome);
    QVERIFY(failure);
    QCOMPARE(kindName(failure->kind), kindName(HttpFailureKind::TlsCertificate));
    QCOMPARE(detailOf(*failure),
             detail.replace(u"SERVER"_s, u"127.0.0.1:"_s + QString::number(server.port())));
    QVERIFY(server.requests().isEmpty());
}

void TestCurlHttpClient::readsAPageOverTls() {
    HttpFixtureServer server;
    QVERIFY(server.listenTls(u"good.pem"_s));
    server.serve("/page", FixtureReply::page("over TLS"));
    server.serve("/down", FixtureReply::redirect("http://127.0.0.1:1/page"));
    m_client.trustForTests(HttpFixtureServer::authorityFile());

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

void TestCurlHttpClient::checksTheNamesOfTheCertificate_data() {
    QTest::addColumn<QString>("certificate");
    // The outcome: the page, or the failure as failureText() gives it.
    QTest::addColumn<QString>("outcome");

    QTest::newRow("the name in the subject alone") << u"name-in-subject.pem"_s << u"over TLS"_s;
    // With alternative names present, the subject's name does not count.
    QTest::newRow("the name in the subject, another in the alternative names")
        << u"other-alternative-name.pem"_s
        << u"TlsCertificate address=pages.test:PORT tls=HostNameMismatch"_s;
}

void TestCurlHttpClient::checksTheNamesOfTheCertificate() {
    QFETCH(QString, certificate);
    QFETCH(QString, outcome);
    HttpFixtureServer server;
    QVERIFY(server.listenTls(certificate));
    server.serve("/page", FixtureReply::page("over TLS"));
    const QString port = QString::number(server.port());
    m_client.trustForTests(HttpFixtureServer::authorityFile());
    m_client.resolveForTests({u"pages.test:"_s + port + u":127.0.0.1"_s});

    const auto got = m_client.send(requestFor(u"https://pages.test:"_s + port + u"/page"_s));

    const auto *response = std::get_if<platform::HttpResponse>(&got);
    QCOMPARE(response ? QString::fromUtf8(response->body) : failureText(got),
             outcome.replace(u"PORT"_s, port));
}

// Happy Eyeballs: the name resolves to ::1 first, where nothing answers, and
// to 127.0.0.1, where the server is.
void TestCurlHttpClient::triesIpv4WhenIpv6DoesNotAnswer() {
    const StuckIpv6Listener ipv6(m_server->port());
    if (!ipv6.isStuck())
        QSKIP("this system has no IPv6 loopback (::1) whose queue can be filled");
    m_server->serve("/page", FixtureReply::page("over IPv4"));
    const QString port = QString::number(m_server->port());
    m_client.resolveForTests({u"dual.test:"_s + port + u":[::1],127.0.0.1"_s});
    HttpRequest request = requestFor(u"http://dual.test:"_s + port + u"/page"_s);
    request.timeout = std::chrono::milliseconds(30'000);

    QElapsedTimer elapsed;
    elapsed.start();
    const auto outcome = m_client.send(request);

    QVERIFY2(std::holds_alternative<platform::HttpResponse>(outcome),
             qPrintable(failureText(outcome)));
    QCOMPARE(std::get<platform::HttpResponse>(outcome).body, "over IPv4"_ba);
    // The one bound on time of the tests, far above noise: waiting for IPv6
    // first would take the whole time-out.
    QVERIFY2(elapsed.elapsed() < 5000, qPrintable(QString::number(elapsed.elapsed())));
}

void TestCurlHttpClient::goesThroughTheProxyTheEnvironmentNames_data() {
    // The variables set, "name=value": PROXY stands for the fixture proxy,
    // REFUSED for a port that refuses connections.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<bool>("https");
    QTest::addColumn<FixtureProxy::Tunnels>("tunnels");
    // The page's body, "status N", or the failure as failureText() gives it,
    // PROXY standing for the proxy's "host:port".
    QTest::addColumn<QString>("outcome");
    // The start of the request line the proxy saw; empty when it saw none.
    QTest::addColumn<QByteArray>("seen");

    const auto open = FixtureProxy::Tunnels::Open;
    QTest::newRow("http through http_proxy, in absolute form")
        << QStringList{u"http_proxy=PROXY"_s} << false << open << u"page"_s << "GET http://"_ba;
    QTest::newRow("HTTP_PROXY in capitals is not read")
        << QStringList{u"HTTP_PROXY=PROXY"_s} << false << open << u"page"_s << QByteArray();
    QTest::newRow("http through all_proxy")
        << QStringList{u"ALL_PROXY=PROXY"_s} << false << open << u"page"_s << "GET http://"_ba;
    QTest::newRow("https through https_proxy, in a tunnel")
        << QStringList{u"https_proxy=PROXY"_s} << true << open << u"page"_s << "CONNECT "_ba;
    QTest::newRow("https through HTTPS_PROXY and all_proxy")
        << QStringList{u"HTTPS_PROXY=PROXY"_s, u"all_proxy=http://127.0.0.1:REFUSED"_s} << true
        << open << u"page"_s << "CONNECT "_ba;
    QTest::newRow("https is not sent through http_proxy")
        << QStringList{u"http_proxy=PROXY"_s} << true << open << u"page"_s << QByteArray();
    QTest::newRow("no_proxy exempts the host")
        << QStringList{u"http_proxy=PROXY"_s, u"no_proxy=example.com,127.0.0.1"_s} << false << open
        << u"page"_s << QByteArray();
    QTest::newRow("a proxy that refuses the tunnel")
        << QStringList{u"https_proxy=PROXY"_s} << true << FixtureProxy::Tunnels::Refused
        << u"ProxyRefusedTunnel address=PROXY proxy=403"_s << "CONNECT "_ba;
    QTest::newRow("a proxy that cannot be reached")
        << QStringList{u"http_proxy=http://127.0.0.1:REFUSED"_s} << false << open
        << u"ProxyUnreachable address=127.0.0.1:REFUSED"_s << QByteArray();
    QTest::newRow("a proxy whose name has no address")
        << QStringList{u"http_proxy=http://user:secret@proxy.pindrel.invalid:3128"_s} << false
        << open << u"ProxyNotFound address=proxy.pindrel.invalid:3128"_s << QByteArray();
    // The server is down; what the proxy answers is the page's answer.
    QTest::newRow("the proxy's own answer") << QStringList{u"http_proxy=PROXY"_s} << false << open
                                            << u"status 502"_s << "GET http://"_ba;
}

void TestCurlHttpClient::goesThroughTheProxyTheEnvironmentNames() {
    QFETCH(QStringList, variables);
    QFETCH(bool, https);
    QFETCH(FixtureProxy::Tunnels, tunnels);
    QFETCH(QString, outcome);
    QFETCH(QByteArray, seen);
    FixtureProxy proxy(tunnels);
    QVERIFY(proxy.listen());
    HttpFixtureServer tlsServer;
    QVERIFY(tlsServer.listenTls(u"good.pem"_s));
    m_client.trustForTests(HttpFixtureServer::authorityFile());
    HttpFixtureServer &server = https ? tlsServer : *m_server;
    server.serve("/page", FixtureReply::page("page"));
    const QString refused = QString::number(m_server->refusedPort());
    for (const QString &variable : variables) {
        const QString value = variable.section(u'=', 1)
                                  .replace(u"PROXY"_s, proxy.address())
                                  .replace(u"REFUSED"_s, refused);
        qputenv(variable.section(u'=', 0, 0).toLatin1(), value.toUtf8());
    }
    const QString url = outcome == u"status 502" ? u"http://127.0.0.1:"_s + refused + u"/page"_s
                                                 : server.url(u"/page"_s);

    const auto got = m_client.send(requestFor(url));

    const auto *response = std::get_if<platform::HttpResponse>(&got);
    const QString text = !response ? failureText(got)
                         : response->status == 200
                             ? QString::fromUtf8(response->body)
                             : u"status "_s + QString::number(response->status);
    QCOMPARE(text,
             outcome.replace(u"PROXY"_s, proxy.address().sliced(7)).replace(u"REFUSED"_s, refused));
    QCOMPARE(proxy.requestLines().size(), seen.isEmpty() ? 0 : 1);
    if (!seen.isEmpty())
        QVERIFY2(proxy.requestLines().first().startsWith(seen), proxy.requestLines().first());
}

// The time-out bounds silence, counted from the last byte received: a page
// that keeps coming, however slowly, is read to its end.
void TestCurlHttpClient::aTrickleOutlastsTheTimeOut() {
    const QByteArray body(40, 'a');
    m_server->serve("/page", FixtureReply::trickled(body, 50));
    HttpRequest request = requestFor(m_server->url(u"/page"_s));
    request.timeout = std::chrono::milliseconds(1000);

    const auto outcome = m_client.send(request);

    QVERIFY2(std::holds_alternative<platform::HttpResponse>(outcome),
             qPrintable(failureText(outcome)));
    QCOMPARE(std::get<platform::HttpResponse>(outcome).body, body);
}

// The connection is bounded as a whole (name, connection, TLS): a server that
// keeps sending a handshake too slowly to finish is not silent, and is not
// said to be.
void TestCurlHttpClient::aHandshakeTooSlowIsNoSilence() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket *> accepted;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        accepted.push_back(server.nextPendingConnection());
        // The header of a TLS handshake record of 4 KiB, whose bytes follow slowly.
        accepted.back()->write("\x16\x03\x03\x10\x00");
    });
    QTimer trickle;
    QObject::connect(&trickle, &QTimer::timeout, [&] {
        for (QTcpSocket *socket : accepted)
            socket->write(QByteArray(1, '\0'));
    });
    trickle.start(20);
    HttpRequest request =
        requestFor(u"https://127.0.0.1:"_s + QString::number(server.serverPort()) + u"/page"_s);
    // Long enough for the handshake to begin on a loaded machine: a bound
    // that runs out before the client has sent its hello is silence indeed.
    request.timeout = std::chrono::milliseconds(2000);

    const auto outcome = m_client.send(request);

    const QString address = u"127.0.0.1:"_s + QString::number(server.serverPort());
    QVERIFY2(
        detailMatches(failureText(outcome), u"SocketFailed address="_s + address + u" library=*"_s),
        qPrintable(failureText(outcome)));
}

void TestCurlHttpClient::followsARedirect() {
    m_server->serve("/old", FixtureReply::redirect("/new"));
    m_server->serve("/new", FixtureReply::page("moved here"));
    // A redirect is followed before its coding is looked at.
    m_server->serve("/coded", FixtureReply::redirect("/new").withHeader("Content-Encoding", "br"));

    for (const QString &start : {u"/old"_s, u"/coded"_s}) {
        const auto outcome = m_client.send(requestFor(m_server->url(start)));
        QVERIFY2(std::holds_alternative<platform::HttpResponse>(outcome),
                 qPrintable(failureText(outcome)));
        QCOMPARE(std::get<platform::HttpResponse>(outcome).body, "moved here"_ba);
    }
}

void TestCurlHttpClient::asksForTheTargetAsItIs_data() {
    // The path asked for, and the Location it redirects to, if any.
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("location");
    // The request target the page is served at, and so must be asked for.
    QTest::addColumn<QByteArray>("target");

    // An edited line ".." is one encoded segment: no one takes it for a step up.
    QTest::newRow("a dot segment encoded")
        << "/file/%2E%2E"_ba << QByteArray() << "/file/%2E%2E"_ba;
    // The address is used as given, dot segments included.
    QTest::newRow("dot segments as given")
        << "/a/./../file/.."_ba << QByteArray() << "/a/./../file/.."_ba;
    // Bytes of a Location that are not UTF-8 go on as those bytes.
    QTest::newRow("a Location's bytes that are not UTF-8") << "/old"_ba
                                                           << "/new\xe4\xb8 x"_ba
                                                           << "/new%e4%b8%20x"_ba;
    QTest::newRow("a Location's dot segments resolved") << "/a/old"_ba
                                                        << "../b/./new"_ba
                                                        << "/b/new"_ba;
}

void TestCurlHttpClient::asksForTheTargetAsItIs() {
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, location);
    QFETCH(QByteArray, target);
    if (!location.isEmpty())
        m_server->serve(path, FixtureReply::redirect(location));
    m_server->serve(target, FixtureReply::page("here"));

    const auto outcome = m_client.send(requestFor(m_server->url(QString::fromLatin1(path))));

    QVERIFY2(std::holds_alternative<platform::HttpResponse>(outcome),
             qPrintable(failureText(outcome)));
    QCOMPARE(m_server->requests().last().target, target);
}

void TestCurlHttpClient::followsTenRedirectsAtMost() {
    // A ring of redirects; how far round it the requests got counts the
    // redirects followed.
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

void TestCurlHttpClient::abortEndsTheRequestInFlight() {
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

// libcurl resolves names in a thread of its own, which it would wait for
// when the request ends: the abort must not wait for a resolver that does not
// answer. test_resolver.cpp holds the lookup until released.
void TestCurlHttpClient::abortEndsTheLookupOfAName() {
    m_server->serve("/page", FixtureReply::page("ok"));
    bool stillResolving = false;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        if (test_resolver::stalledLookupWaiting()) {
            poll.stop();
            m_client.abort();
            stillResolving = test_resolver::stalledLookupWaiting();
        }
    });
    poll.start(10);

    const auto aborted = m_client.send(
        requestFor(u"http://"_s + QString::fromLatin1(test_resolver::stalledName) + u"/page"_s));
    // Only now may the resolver answer: the abort did not wait for it.
    const bool resolvingAfterTheAbort = test_resolver::stalledLookupWaiting();
    test_resolver::releaseStalledLookups();
    const auto next = m_client.send(requestFor(m_server->url(u"/page"_s)));

    QVERIFY(std::holds_alternative<platform::HttpFailure>(aborted));
    QCOMPARE(std::get<platform::HttpFailure>(aborted).kind, HttpFailureKind::Aborted);
    QVERIFY(stillResolving);
    QVERIFY(resolvingAfterTheAbort);
    QVERIFY(std::holds_alternative<platform::HttpResponse>(next));
}

void TestCurlHttpClient::abortWhileIdleChangesNothing() {
    m_server->serve("/page", FixtureReply::page("ok"));

    m_client.abort();
    const auto outcome = m_client.send(requestFor(m_server->url(u"/page"_s)));

    QVERIFY(std::holds_alternative<platform::HttpResponse>(outcome));
}

void TestCurlHttpClient::refusesASecondRequestWhileOneIsInFlight() {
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

void TestCurlHttpClient::keepsNoCookie() {
    m_server->serve("/set", FixtureReply::page("ok").withHeader("Set-Cookie", "session=1; Path=/"));
    m_server->serve("/page", FixtureReply::page("ok"));

    m_client.send(requestFor(m_server->url(u"/set"_s)));
    m_client.send(requestFor(m_server->url(u"/page"_s)));

    QCOMPARE(m_server->requests().size(), 2);
    QVERIFY(!m_server->requests().at(1).hasHeader("cookie"));
}

void TestCurlHttpClient::reusesNoConnection() {
    m_server->serve("/page", FixtureReply::page("ok").keptOpen());

    m_client.send(requestFor(m_server->url(u"/page"_s)));
    m_client.send(requestFor(m_server->url(u"/page"_s)));

    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE_NE(m_server->requests().at(0).connection, m_server->requests().at(1).connection);
}

// The multi handle that the requests share keeps no address: each request
// looks its name up again, and an entry of resolveForTests() that is
// replaced answers for its name no more.
void TestCurlHttpClient::resolvesTheNameOfEachRequestAnew() {
    m_server->serve("/page", FixtureReply::page("ok"));
    const QString port = QString::number(m_server->port());
    const QString counted =
        u"http://"_s + QString::fromLatin1(test_resolver::countedName) + u':' + port + u"/page"_s;
    const int lookupsBefore = test_resolver::countedLookups();

    const auto first = m_client.send(requestFor(counted));
    const auto second = m_client.send(requestFor(counted));
    m_client.resolveForTests({u"replaced.test:"_s + port + u":127.0.0.1"_s});
    const auto overridden =
        m_client.send(requestFor(u"http://replaced.test:"_s + port + u"/page"_s));
    m_client.resolveForTests({});
    const auto replaced = m_client.send(requestFor(u"http://replaced.test:"_s + port + u"/page"_s));

    QVERIFY2(std::holds_alternative<platform::HttpResponse>(first), qPrintable(failureText(first)));
    QVERIFY2(std::holds_alternative<platform::HttpResponse>(second),
             qPrintable(failureText(second)));
    QCOMPARE(test_resolver::countedLookups() - lookupsBefore, 2);
    QVERIFY2(std::holds_alternative<platform::HttpResponse>(overridden),
             qPrintable(failureText(overridden)));
    QCOMPARE(failureText(replaced), u"HostNotFound address=replaced.test"_s);
}

QTEST_GUILESS_MAIN(TestCurlHttpClient)
