// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_compressed_body.h"

#include "compressed_streams.h"
#include "failure_detail.h"
#include "fixtures/http_fixture_server.h"
#include "platform/network/compressed_body.h"

#include <QMetaEnum>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::CompressedBody;
using platform::HttpFailureKind;

Q_DECLARE_METATYPE(platform::HttpFailureKind)
Q_DECLARE_METATYPE(platform::CompressedBody::Format)

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
// Past the 10 MiB from which an expansion counts as a bomb.
constexpr qint64 limit = 16 * mebibyte;

struct Inflated {
    QByteArray body;
    std::optional<HttpFailureKind> failureKind;
    QString detail;
};

// Feeds `stream` in pieces of `piece` bytes, then ends it.
Inflated inflate(CompressedBody::Format format, const QByteArray &stream, qsizetype piece) {
    CompressedBody decoder(format, limit);
    platform::BodyPieces out;
    std::optional<platform::HttpFailure> failure;
    for (qsizetype at = 0; at < stream.size() && !failure; at += piece)
        failure = decoder.feed(
            QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)), out);
    if (!failure)
        failure = decoder.finish();
    Inflated result;
    result.body = out.take();
    if (failure) {
        result.failureKind = failure->kind;
        result.detail = detailOf(*failure);
    }
    return result;
}

// The same stream whole, in halves, and a byte at a time (in 4 KiB pieces
// when it is large): the way the bytes are split never changes the outcome.
QList<Inflated> inflations(CompressedBody::Format format, const QByteArray &stream) {
    const qsizetype small = stream.size() > 64 * 1024 ? 4096 : 1;
    return {inflate(format, stream, std::max<qsizetype>(stream.size(), 1)),
            inflate(format, stream, std::max<qsizetype>(stream.size() / 2, 1)),
            inflate(format, stream, small)};
}

} // namespace

void TestCompressedBody::inflatesWholeStreams_data() {
    QTest::addColumn<CompressedBody::Format>("format");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<QByteArray>("body");

    using Format = CompressedBody::Format;
    const QByteArray page = "<span class=\"file-name\">报告.pdf</span>";
    QTest::newRow("gzip") << Format::Gzip << fixtures::gzip(page) << page;
    QTest::newRow("gzip in two members")
        << Format::Gzip << fixtures::gzip("file-name\">") + fixtures::gzip("a</span>")
        << "file-name\">a</span>"_ba;
    QTest::newRow("deflate as a zlib stream") << Format::Deflate << zlibStream(page) << page;
    QTest::newRow("deflate without the zlib wrapper")
        << Format::Deflate << rawDeflate(page) << page;
    QTest::newRow("nothing at all") << Format::Gzip << QByteArray() << QByteArray();
    QTest::newRow("a page of 12 MiB, past the bomb's threshold")
        << Format::Gzip << fixtures::gzip(fixtures::pageLikeText(12 * mebibyte))
        << fixtures::pageLikeText(12 * mebibyte);
}

void TestCompressedBody::inflatesWholeStreams() {
    QFETCH(CompressedBody::Format, format);
    QFETCH(QByteArray, stream);

    for (const Inflated &inflated : inflations(format, stream)) {
        QVERIFY2(!inflated.failureKind, qPrintable(inflated.detail));
        QTEST(inflated.body, "body");
    }
}

void TestCompressedBody::brokenStreamsFailWithTheirOwnKind_data() {
    QTest::addColumn<CompressedBody::Format>("format");
    QTest::addColumn<QByteArray>("stream");
    QTest::addColumn<HttpFailureKind>("kind");
    QTest::addColumn<QString>("detail");

    using Format = CompressedBody::Format;
    using Kind = HttpFailureKind;
    const QByteArray page = "<span class=\"file-name\">报告.pdf</span>" + QByteArray(500, ' ');
    const QByteArray gzipped = fixtures::gzip(page);
    QTest::newRow("gzip cut short") << Format::Gzip << gzipped.first(gzipped.size() / 2)
                                    << Kind::CompressedBodyCutShort << QString();
    QTest::newRow("gzip without its last byte")
        << Format::Gzip << gzipped.chopped(1) << Kind::CompressedBodyCutShort << QString();
    QTest::newRow("deflate cut short") << Format::Deflate << zlibStream(page).chopped(6)
                                       << Kind::CompressedBodyCutShort << QString();
    QTest::newRow("corrupt gzip") << Format::Gzip
                                  << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) +
                                         QByteArray(64, '\xff')
                                  << Kind::CorruptCompressedBody << u"library=invalid block type"_s;
    QTest::newRow("gzip with a wrong checksum")
        << Format::Gzip << gzipped.chopped(8) + QByteArray(8, '\0') << Kind::CorruptCompressedBody
        << u"library=incorrect data check"_s;
    QTest::newRow("gzip followed by other bytes")
        << Format::Gzip << gzipped + "trailing" << Kind::CorruptCompressedBody
        << u"library=incorrect header check"_s;
    QTest::newRow("an unknown compression method")
        << Format::Gzip
        << QByteArray("\x1f\x8b\x09\x00\x00\x00\x00\x00\x00\x03", 10) + QByteArray(64, '\0')
        << Kind::CorruptCompressedBody << u"library=unknown compression method"_s;
    QTest::newRow("gzip bomb") << Format::Gzip << fixtures::gzip(QByteArray(12 * mebibyte, '\0'))
                               << Kind::DecompressionBomb << u"limit=40"_s;
    QTest::newRow("deflate bomb") << Format::Deflate << zlibStream(QByteArray(12 * mebibyte, '\0'))
                                  << Kind::DecompressionBomb << u"limit=40"_s;
    QTest::newRow("gzip past the limit")
        << Format::Gzip << fixtures::gzip(fixtures::pageLikeText(limit + 1)) << Kind::TooLarge
        << u"limit="_s + QString::number(limit);
}

void TestCompressedBody::brokenStreamsFailWithTheirOwnKind() {
    QFETCH(CompressedBody::Format, format);
    QFETCH(QByteArray, stream);

    for (const Inflated &inflated : inflations(format, stream)) {
        QVERIFY(inflated.failureKind);
        QTEST(*inflated.failureKind, "kind");
        QTEST(inflated.detail, "detail");
    }
}

QTEST_GUILESS_MAIN(TestCompressedBody)
