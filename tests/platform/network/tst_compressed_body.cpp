// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_http_response_reader.h"

#include "failure_detail.h"
#include "fixtures/http_fixture_server.h"
#include "platform/network/http_response_reader.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::HttpFailureKind;
using platform::HttpResponseReader;

Q_DECLARE_METATYPE(platform::HttpFailureKind)

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// The body's limit in these cases: past the 10 MiB from which an expansion
// counts as a bomb.
constexpr qint64 limit = 16 * mebibyte;

QByteArray head(const QByteArray &fields) {
    return "HTTP/1.1 200 OK\r\n" + fields + "\r\n";
}

QByteArray withLength(const QByteArray &body, const QByteArray &fields = {}) {
    return head(fields + "Content-Length: " + QByteArray::number(body.size()) + "\r\n") + body;
}

QByteArray chunkedHead(const QByteArray &fields = {}) {
    return head(fields + "Transfer-Encoding: chunked\r\n");
}

// zlib's stream of `body` (qCompress adds a length of its own in front).
QByteArray zlibStream(const QByteArray &body) {
    return qCompress(body).sliced(4);
}

// The same deflate data without the zlib header and checksum.
QByteArray rawDeflate(const QByteArray &body) {
    return zlibStream(body).sliced(2).chopped(4);
}

// Text that compresses about as well as a page does.
QByteArray pageLikeText(qint64 size) {
    QRandomGenerator random(7);
    QByteArray text;
    while (text.size() < size)
        text += "<p>" + QByteArray::number(random.generate()) + "</p>";
    return text.first(size);
}

/// What the reader made of an answer, for comparing.
struct Reading {
    bool complete = false;
    int status = 0;
    QByteArray body;
    QByteArray contentType;
    std::optional<HttpFailureKind> failure;
    /// The failure's detail (failure_detail.h).
    QString detail;
};

// Feeds `bytes` in pieces of `piece` bytes, then the end of the connection
// when `closed`.
Reading read(const QByteArray &bytes, qsizetype piece, bool closed) {
    HttpResponseReader reader(limit);
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        reader.take(QByteArrayView(bytes).sliced(at, std::min(piece, bytes.size() - at)));
    if (closed)
        reader.endOfInput();
    Reading reading;
    reading.complete = reader.isComplete();
    reading.status = reader.status();
    reading.contentType = reader.header("content-type");
    if (reader.failure()) {
        reading.failure = reader.failure()->kind;
        reading.detail = detailOf(*reader.failure());
    }
    if (reading.complete)
        reading.body = reader.takeBody();
    return reading;
}

// The same answer whole, in halves, and a byte at a time (in 4 KiB pieces
// when it is large): the way the bytes are split never changes the outcome.
QList<Reading> readings(const QByteArray &bytes, bool closed) {
    const qsizetype small = bytes.size() > 64 * 1024 ? 4096 : 1;
    return {read(bytes, std::max<qsizetype>(bytes.size(), 1), closed),
            read(bytes, std::max<qsizetype>(bytes.size() / 2, 1), closed),
            read(bytes, small, closed)};
}

} // namespace

void TestHttpResponseReader::readsWholeAnswers_data() {
    QTest::addColumn<QByteArray>("bytes");
    // Whether the server closes the connection after the bytes.
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");

    const QByteArray page = "<span class=\"file-name\">报告.pdf</span>";
    const QByteArray none;
    QTest::newRow("Content-Length") << withLength(page) << false << 200 << page << none;
    QTest::newRow("bytes past the length are not the body")
        << withLength(page) + "extra" << false << 200 << page << none;
    QTest::newRow("until the connection closes") << head({}) + page << true << 200 << page << none;
    QTest::newRow("HTTP/1.0") << "HTTP/1.0 200 OK\r\n\r\n" + page << true << 200 << page << none;
    QTest::newRow("line ends without CR")
        << "HTTP/1.1 200 OK\nContent-Length: 2\n\nhi"_ba << false << 200 << "hi"_ba << none;
    QTest::newRow("a field continued on the next line")
        << withLength("hi", "Content-Type: text/html;\r\n\tcharset=gbk\r\n") << false << 200
        << "hi"_ba
        << "text/html; charset=gbk"_ba;
    QTest::newRow("100 Continue before the answer")
        << "HTTP/1.1 100 Continue\r\n\r\n"_ba + withLength(page) << false << 200 << page << none;
    QTest::newRow("a status that is not 200")
        << "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\ngone"_ba << false << 404 << "gone"_ba
        << none;
    QTest::newRow("204 has no body, whatever its length says")
        << "HTTP/1.1 204 No Content\r\nContent-Length: 10\r\n\r\n"_ba << false << 204 << none
        << none;
    QTest::newRow("the same length twice")
        << head("Content-Length: 2, 2\r\nContent-Length: 002\r\n") + "hi" << false << 200 << "hi"_ba
        << none;
    QTest::newRow("chunks with an extension and a trailer")
        << chunkedHead() + "5;name=value\r\nhello\r\n6\r\n world\r\n0\r\nExpires: 0\r\n\r\n"
        << false << 200 << "hello world"_ba << none;
    QTest::newRow("chunk sizes in capitals, with leading zeros and a space")
        << chunkedHead() + "0000A \r\n0123456789\r\n0\r\n\r\n"
        << false << 200 << "0123456789"_ba << none;
    QTest::newRow("the last chunk, then the close") << chunkedHead() + "2\r\nhi\r\n0\r\n"
                                                    << true << 200 << "hi"_ba << none;
    QTest::newRow("gzip") << withLength(fixtures::gzip(page), "Content-Encoding: gzip\r\n") << false
                          << 200 << page << none;
    QTest::newRow("gzip in two members")
        << withLength(fixtures::gzip("file-name\">") + fixtures::gzip("a</span>"),
                      "Content-Encoding: x-gzip\r\n")
        << false << 200 << "file-name\">a</span>"_ba << none;
    QTest::newRow("gzip in chunks")
        << chunkedHead("Content-Encoding: gzip\r\n") + "3\r\n" + fixtures::gzip(page).first(3) +
               "\r\n" + QByteArray::number(fixtures::gzip(page).size() - 3, 16) + "\r\n" +
               fixtures::gzip(page).sliced(3) + "\r\n0\r\n\r\n"
        << false << 200 << page << none;
    QTest::newRow("deflate as a zlib stream")
        << withLength(zlibStream(page), "Content-Encoding: deflate\r\n") << false << 200 << page
        << none;
    QTest::newRow("deflate without the zlib wrapper")
        << withLength(rawDeflate(page), "Content-Encoding: deflate\r\n") << false << 200 << page
        << none;
    QTest::newRow("an empty body with a content coding")
        << head("Content-Encoding: gzip\r\nContent-Length: 0\r\n") << false << 200 << none << none;
    QTest::newRow("identity coding")
        << withLength(page, "Content-Encoding: identity\r\n") << false << 200 << page << none;
}

void TestHttpResponseReader::readsWholeAnswers() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);

    for (const Reading &reading : readings(bytes, closed)) {
        QVERIFY2(!reading.failure, QMetaEnum::fromType<HttpFailureKind>().valueToKey(
                                       int(reading.failure.value_or(HttpFailureKind::Aborted))));
        QVERIFY(reading.complete);
        QTEST(reading.status, "status");
        QTEST(reading.body, "body");
        QTEST(reading.contentType, "contentType");
    }
}

void TestHttpResponseReader::brokenAnswersFailWithTheirOwnKind_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<HttpFailureKind>("kind");

    using Kind = HttpFailureKind;
    const QByteArray page = "<span class=\"file-name\">报告.pdf</span>" + QByteArray(500, ' ');
    const QByteArray gzipped = fixtures::gzip(page);
    const QByteArray gzipHead = "Content-Encoding: gzip\r\n";

    QTest::newRow("no status line") << "SPDY/9 okay fine\r\n\r\n"_ba << false << Kind::NotHttp;
    QTest::newRow("a status line without a code")
        << "HTTP/1.1 OK\r\n\r\n"_ba << false << Kind::NotHttp;
    QTest::newRow("nothing before the close") << QByteArray() << true << Kind::HeadCutShort;
    QTest::newRow("closed inside the head")
        << "HTTP/1.1 200 OK\r\nContent-Le"_ba << true << Kind::HeadCutShort;
    QTest::newRow("a head past 4 MiB")
        << "HTTP/1.1 200 OK\r\nX-Filler: "_ba + QByteArray(5 * mebibyte, 'h') << false
        << Kind::HeadTooLarge;
    QTest::newRow("Content-Length no number")
        << head("Content-Length: 12a\r\n") + "hi" << false << Kind::InvalidContentLength;
    QTest::newRow("Content-Length negative")
        << head("Content-Length: -1\r\n") + "hi" << false << Kind::InvalidContentLength;
    QTest::newRow("two Content-Length that disagree")
        << head("Content-Length: 2\r\nContent-Length: 9\r\n") + "hi" << false
        << Kind::InvalidContentLength;
    QTest::newRow("a length past the limit")
        << head("Content-Length: " + QByteArray::number(limit + 1) + "\r\n") << false
        << Kind::TooLarge;
    QTest::newRow("closed before the length")
        << head("Content-Length: 10\r\n") + "abc" << true << Kind::BodyCutShort;
    QTest::newRow("a body until the close past the limit")
        << head({}) + QByteArray(limit + 1, 'x') << true << Kind::TooLarge;
    QTest::newRow("chunk size no number")
        << chunkedHead() + "zz\r\nfile-name\">x</span>\r\n0\r\n\r\n"
        << false << Kind::InvalidChunkSize;
    QTest::newRow("chunk size empty") << chunkedHead() + "\r\nhi\r\n0\r\n\r\n"
                                      << false << Kind::InvalidChunkSize;
    QTest::newRow("chunk size negative") << chunkedHead() + "5\r\nfile-\r\n-5\r\nname\r\n0\r\n\r\n"
                                         << false << Kind::NegativeChunkSize;
    QTest::newRow("chunk size overflowing")
        << chunkedHead() + "10000000000000000000\r\nfile-name\r\n0\r\n\r\n"
        << false << Kind::OversizedChunkSize;
    QTest::newRow("chunk longer than its size") << chunkedHead() + "3\r\nhello\r\n0\r\n\r\n"
                                                << false << Kind::BrokenChunk;
    QTest::newRow("chunks past the limit")
        << chunkedHead() + QByteArray::number(limit + 1, 16) + "\r\n"
        << false << Kind::TooLarge;
    QTest::newRow("closed before the last chunk") << chunkedHead() + "5\r\nhello\r\n"
                                                  << true << Kind::UnfinishedChunks;
    QTest::newRow("closed inside a chunk")
        << chunkedHead() + "5\r\nhe" << true << Kind::UnfinishedChunks;
    QTest::newRow("gzip cut short") << withLength(gzipped.first(gzipped.size() / 2), gzipHead)
                                    << false << Kind::CompressedBodyCutShort;
    QTest::newRow("gzip without its last byte")
        << withLength(gzipped.chopped(1), gzipHead) << false << Kind::CompressedBodyCutShort;
    QTest::newRow("deflate cut short")
        << withLength(zlibStream(page).chopped(6), "Content-Encoding: deflate\r\n") << false
        << Kind::CompressedBodyCutShort;
    QTest::newRow("corrupt gzip in a chunk read whole")
        << chunkedHead(gzipHead) + "5\r\n<span\r\n0\r\n\r\n"
        << false << Kind::CorruptCompressedBody;
    QTest::newRow("gzip cut short until the close")
        << head(gzipHead) + gzipped.first(20) << true << Kind::CompressedBodyCutShort;
    QTest::newRow("corrupt gzip")
        << withLength(QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) +
                          QByteArray(64, '\xff'),
                      gzipHead)
        << false << Kind::CorruptCompressedBody;
    QTest::newRow("gzip with a wrong checksum")
        << withLength(gzipped.chopped(8) + QByteArray(8, '\0'), gzipHead) << false
        << Kind::CorruptCompressedBody;
    QTest::newRow("gzip followed by other bytes")
        << withLength(gzipped + "trailing", gzipHead) << false << Kind::CorruptCompressedBody;
    QTest::newRow("gzip bomb") << withLength(fixtures::gzip(QByteArray(12 * mebibyte, '\0')),
                                             gzipHead)
                               << false << Kind::DecompressionBomb;
    QTest::newRow("gzip past the limit")
        << withLength(fixtures::gzip(pageLikeText(limit + 1)), gzipHead) << false << Kind::TooLarge;
    QTest::newRow("a content coding not asked for")
        << withLength("xyz", "Content-Encoding: br\r\n") << false << Kind::UnsupportedContentCoding;
    QTest::newRow("two content codings")
        << withLength(fixtures::gzip(gzipped), "Content-Encoding: gzip, gzip\r\n") << false
        << Kind::UnsupportedContentCoding;
    QTest::newRow("a transfer coding other than chunked")
        << head("Transfer-Encoding: gzip, chunked\r\n") + "2\r\nhi\r\n0\r\n\r\n"
        << false << Kind::UnsupportedTransferCoding;
}

void TestHttpResponseReader::brokenAnswersFailWithTheirOwnKind() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);

    for (const Reading &reading : readings(bytes, closed)) {
        QVERIFY(!reading.complete);
        QVERIFY(reading.failure);
        QTEST(*reading.failure, "kind");
        QCOMPARE(reading.body, QByteArray());
    }
}

void TestHttpResponseReader::failuresKeepWhatBrokeTheAnswer_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("detail");

    const QByteArray gzipHead = "Content-Encoding: gzip\r\n";
    QTest::newRow("the start of what is no answer")
        << "SPDY/9 okay fine\r\n\r\n"_ba << false << u"excerpt=SPDY/"_s;
    QTest::newRow("a status line without a code")
        << "HTTP/1.1 OK\r\n\r\n"_ba << false << u"excerpt=HTTP/1.1 OK"_s;
    QTest::newRow("no more of it than a failure keeps")
        << "HTTP/1.1 " + QByteArray(200, 'x') + "\r\n\r\n"
        << false << u"excerpt=HTTP/1.1 "_s + QString(64 - 9, u'x');
    QTest::newRow("the bytes before a close inside the head")
        << "HTTP/1.1 200 OK\r\nContent-Le"_ba << true << u"received=27"_s;
    QTest::newRow("lengths that disagree")
        << head("Content-Length: 2\r\nContent-Length: 9\r\n") + "hi" << false << u"excerpt=2, 9"_s;
    QTest::newRow("the bytes announced and received")
        << head("Content-Length: 10\r\n") + "abc" << true << u"expected=10 received=3"_s;
    QTest::newRow("a chunk size that is no number") << chunkedHead() + "zz\r\nx\r\n0\r\n\r\n"
                                                    << false << u"excerpt=zz"_s;
    QTest::newRow("a negative chunk size") << chunkedHead() + "-5;x=1\r\nx\r\n"
                                           << false << u"excerpt=-5;x=1"_s;
    QTest::newRow("what follows a chunk longer than its size")
        << chunkedHead() + "3\r\nhello\r\n0\r\n\r\n"
        << false << u"excerpt=l"_s;
    QTest::newRow("the content coding")
        << withLength("xyz", "Content-Encoding: br\r\n") << false << u"excerpt=br"_s;
    QTest::newRow("the transfer coding")
        << head("Transfer-Encoding: gzip, chunked\r\n") << false << u"excerpt=gzip, chunked"_s;
    QTest::newRow("the head's limit")
        << "HTTP/1.1 200 OK\r\nX-Filler: "_ba + QByteArray(5 * mebibyte, 'h') << false
        << u"limit=4194304"_s;
    QTest::newRow("the body's limit")
        << head("Content-Length: " + QByteArray::number(limit + 1) + "\r\n") << false
        << u"limit="_s + QString::number(limit);
    QTest::newRow("the bomb's expansion")
        << withLength(fixtures::gzip(QByteArray(12 * mebibyte, '\0')), gzipHead) << false
        << u"limit=40"_s;
    QTest::newRow("zlib's words")
        << withLength(QByteArray("\x1f\x8b\x09\x00\x00\x00\x00\x00\x00\x03", 10) +
                          QByteArray(64, '\0'),
                      gzipHead)
        << false << u"library=unknown compression method"_s;
    QTest::newRow("nothing for a stream cut short")
        << withLength(fixtures::gzip("page").chopped(4), gzipHead) << false << QString();
}

void TestHttpResponseReader::failuresKeepWhatBrokeTheAnswer() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, closed);

    for (const Reading &reading : readings(bytes, closed)) {
        QVERIFY(reading.failure);
        QTEST(reading.detail, "detail");
    }
}

QTEST_GUILESS_MAIN(TestHttpResponseReader)
