// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_failure_texts.h"

#include "lookup/texts.h"
#include "platform/network/http_failures.h"
#include "user_sentence.h"

#include <QMetaEnum>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::HttpFailure;
using platform::httpFailure;
using platform::HttpFailureKind;
using platform::TlsIssue;
using platform::TlsProblem;

// Lets a data table carry a whole failure as a column. It must stand at global scope, ahead of the
// first addColumn<HttpFailure>.
Q_DECLARE_METATYPE(platform::HttpFailure)

namespace {

// A failure of `kind` with every field of detail filled, as no real one is:
// the sentence of each kind must read well whatever it picks from them.
HttpFailure withEveryDetail(HttpFailureKind kind) {
    HttpFailure failure = httpFailure(kind);
    failure.address = u"127.0.0.1:8080"_s;
    failure.excerpt = "zz";
    failure.limit = 40;
    failure.expected = 100;
    failure.received = 10;
    failure.libraryMessage = u"invalid block type"_s;
    failure.tlsIssues = {{TlsProblem::SelfSigned, {}}};
    return failure;
}

} // namespace

// The rows come from the enums' own meta-data, so a new kind or problem gets a row with no edit
// here. Two enums share the int column, and `tls` says which of them the number belongs to.
void TestFailureTexts::everyKindIsToldInChinese_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("tls");
    const QMetaEnum kinds = QMetaEnum::fromType<HttpFailureKind>();
    for (int i = 0; i < kinds.keyCount(); ++i)
        QTest::addRow("%s", kinds.key(i)) << kinds.value(i) << false;
    const QMetaEnum problems = QMetaEnum::fromType<TlsProblem>();
    for (int i = 0; i < problems.keyCount(); ++i)
        QTest::addRow("certificate %s", problems.key(i)) << problems.value(i) << true;
}

void TestFailureTexts::everyKindIsToldInChinese() {
    QFETCH(int, value);
    QFETCH(bool, tls);
    HttpFailure failure =
        withEveryDetail(tls ? HttpFailureKind::TlsCertificate : HttpFailureKind(value));
    // Replaces the undated self-signed issue by the row's problem, with a date for those sentences
    // that show one.
    if (tls)
        failure.tlsIssues = {{TlsProblem(value), QDateTime(QDate(2001, 1, 1), QTime(0, 0))}};

    // A certificate row checks the sentence of its one issue, not the whole reason, so that a
    // fault found is that problem's and not one of the text around it.
    const QString sentence = tls ? lookup::texts::tlsIssueText(failure.tlsIssues.first())
                                 : lookup::texts::failureReason(failure);
    const QString fault = user_sentence::faultOf(sentence);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Holds for the certificate rows too, through the complete reason. The colon of this prefix is
    // the ASCII one, unlike the full-width colons within the reasons.
    QCOMPARE(lookup::texts::failureMessage(failure),
             u"错误原因:"_s + lookup::texts::failureReason(failure));
}

// CURL_LAST and the codes come from the libcurl headers built against, so the rows grow with the
// library. Codes that libcurl no longer uses are numbers in this range too, and must also get a
// sentence.
void TestFailureTexts::everyErrorOfTheLibrariesIsToldInChinese_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("certificate");
    for (int code = CURLE_OK + 1; code < CURL_LAST; ++code)
        QTest::addRow("CURLcode %d", code) << code << false;
    // OpenSSL's X509_V_ERR_ codes, and some past the last it has.
    for (int error = 1; error < 100; ++error)
        QTest::addRow("X509_V_ERR %d", error) << error << true;
}

// Each error libcurl can end a transfer with, and each problem OpenSSL's
// check of a certificate can name, comes to a sentence of its own kind, and
// none of their English stands outside the parentheses.
void TestFailureTexts::everyErrorOfTheLibrariesIsToldInChinese() {
    QFETCH(int, value);
    QFETCH(bool, certificate);
    platform::TransferEnd end;
    // A certificate row is a failed verification whose detail lies in verifyResult: "X509_V_ERR
    // 18" pairs CURLE_PEER_FAILED_VERIFICATION with 18. The other rows leave verifyResult at 0,
    // OpenSSL's value for no error, and among them the same curl code comes up once without any
    // detail.
    end.code = certificate ? CURLE_PEER_FAILED_VERIFICATION : CURLcode(value);
    // The library's real English, so that a sentence which lets it out of the parentheses is
    // caught.
    end.message = QString::fromLatin1(curl_easy_strerror(end.code));
    end.verifyResult = certificate ? value : 0;
    // Server, host and proxy are all filled, so whichever of them a failure names, its sentence
    // has an address to show.
    const platform::Route route{.server = u"pages.test:80"_s,
                                .host = u"pages.test"_s,
                                .proxy = u"127.0.0.1:3128"_s,
                                .timeout = 50000};
    const HttpFailure failure = platform::failureOf(end, route);
    // One issue and no more, even for a number that OpenSSL has no name for.
    if (certificate)
        QCOMPARE(failure.tlsIssues.size(), 1);
    const QString sentence = lookup::texts::failureReason(failure);
    const QString fault = user_sentence::faultOf(sentence);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Each row sets just the fields its sentence draws on and gives the full text expected,
// punctuation included. Changing the wording in lookup::texts means changing it here.
void TestFailureTexts::sentencesGiveTheirDetail_data() {
    QTest::addColumn<HttpFailure>("failure");
    QTest::addColumn<QString>("reason");

    // The limit is in milliseconds: 50000 is told as 50 seconds, while 300, less than a second,
    // stays in milliseconds.
    HttpFailure timedOut = httpFailure(HttpFailureKind::TimedOut);
    timedOut.address = u"pan.example.com:80"_s;
    timedOut.limit = 50000;
    QTest::newRow("a time-out in seconds, which bounds silence")
        << timedOut << u"请求超时：连续 50 秒没有收到服务器的任何数据（pan.example.com:80）"_s;
    // The row above holds its own copy, so the same object can be altered for the next one.
    timedOut.limit = 300;
    QTest::newRow("a time-out in milliseconds")
        << timedOut << u"请求超时：连续 300 毫秒没有收到服务器的任何数据（pan.example.com:80）"_s;

    HttpFailure notFound = httpFailure(HttpFailureKind::HostNotFound);
    notFound.address = u"pan.pindrel.invalid"_s;
    QTest::newRow("host not found")
        << notFound << u"找不到服务器：域名无法解析（pan.pindrel.invalid）"_s;

    // Here the limit is a ratio, 40 times the compressed size, not a number of bytes or
    // milliseconds.
    HttpFailure bomb = httpFailure(HttpFailureKind::DecompressionBomb);
    bomb.limit = 40;
    QTest::newRow("a decompression bomb")
        << bomb << u"压缩的页面解压后超过原来的 40 倍，疑为压缩炸弹，已放弃读取"_s;

    // With the promised length known, the sentence gives both numbers, and a close counts as a cut
    // as much as a reset does.
    HttpFailure cut = httpFailure(HttpFailureKind::BodyCutShort);
    cut.expected = 4041;
    cut.received = 60;
    QTest::newRow("a body cut short")
        << cut << u"页面没传完，连接就被关闭或重置了（应有 4041 字节，只收到 60 字节）"_s;
    QTest::newRow("closed before any answer")
        << httpFailure(HttpFailureKind::HeadCutShort) << u"服务器没有回答就关闭或重置了连接"_s;

    // 64 * 1024 * 1024 is told as 64 MiB, 2048 as 2 KiB, and 1000, which falls short of one KiB,
    // in plain bytes.
    HttpFailure tooLarge = httpFailure(HttpFailureKind::TooLarge);
    tooLarge.limit = 64 * 1024 * 1024;
    QTest::newRow("a size in MiB") << tooLarge << u"页面超过 64 MiB，已放弃读取"_s;
    tooLarge.limit = 1000;
    QTest::newRow("a size in bytes") << tooLarge << u"页面超过 1000 字节，已放弃读取"_s;
    tooLarge.limit = 2048;
    QTest::newRow("a size in KiB") << tooLarge << u"页面超过 2 KiB，已放弃读取"_s;
    HttpFailure headTooLarge = httpFailure(HttpFailureKind::HeadTooLarge);
    headTooLarge.limit = 200 * 1024;
    QTest::newRow("the head's bound as the failure has it")
        << headTooLarge
        << u"服务器回答的头部过大（一行超过 100 KiB，或共超过 200 KiB），已放弃读取"_s;
    QTest::newRow("want of memory, wherever it ran out")
        << httpFailure(HttpFailureKind::OutOfMemory) << u"内存不足，无法读取页面"_s;

    // With no message from zlib the parentheses are left out altogether, rather than shown empty.
    HttpFailure corrupt = httpFailure(HttpFailureKind::CorruptCompressedBody);
    QTest::newRow("corrupt, zlib silent") << corrupt << u"压缩的页面已损坏，无法解压"_s;
    corrupt.libraryMessage = u"incorrect header check"_s;
    QTest::newRow("corrupt, in zlib's words")
        << corrupt << u"压缩的页面已损坏，无法解压（zlib：incorrect header check）"_s;

    HttpFailure notHttp = httpFailure(HttpFailureKind::NotHttp);
    // The size is given because the last byte is a NUL, at which a constructor without a size
    // would stop and keep four bytes. The sentence shows all five as \x escapes.
    notHttp.excerpt = QByteArray("\x16\x03\x01\x02\x00", 5);
    QTest::newRow("bytes that are not text")
        << notHttp << u"服务器的回答不是 HTTP（开头是“\\x16\\x03\\x01\\x02\\x00”）"_s;
    // Of the 64 bytes the sentence keeps 32, and the "…" tells that there were more.
    HttpFailure longLength = httpFailure(HttpFailureKind::InvalidContentLength);
    longLength.excerpt = QByteArray(64, 'z');
    QTest::newRow("bytes cut after 32")
        << longLength << u"服务器给出的页面长度无效（“"_s + QString(32, u'z') + u"…”）"_s;

    // No expected length is set. A body without a length ends where the connection closes, so a
    // plain close would look like a complete page and the sentence speaks of a reset alone, with
    // one number.
    HttpFailure reset = httpFailure(HttpFailureKind::BodyCutShort);
    reset.received = 60;
    QTest::newRow("a body without a length, reset")
        << reset << u"页面没传完，连接就被重置了（只收到 60 字节）"_s;
    HttpFailure chunks = httpFailure(HttpFailureKind::BrokenChunks);
    chunks.libraryMessage = u"Malformed encoding found in chunked-encoding"_s;
    QTest::newRow("libcurl's words in parentheses")
        << chunks
        << u"分块传输的数据格式有误（curl：Malformed encoding found in chunked-encoding）"_s;
    // The proxy's status has its own parentheses, ahead of those with the address.
    HttpFailure tunnel = httpFailure(HttpFailureKind::ProxyRefusedTunnel);
    tunnel.address = u"127.0.0.1:3128"_s;
    tunnel.proxyStatus = 403;
    QTest::newRow("a proxy that refuses the tunnel")
        << tunnel << u"代理服务器拒绝转发到网站的连接（代理回答 403）（127.0.0.1:3128）"_s;
    HttpFailure unreachable = httpFailure(HttpFailureKind::ProxyUnreachable);
    unreachable.address = u"127.0.0.1:3128"_s;
    QTest::newRow("a proxy that cannot be reached")
        << unreachable << u"无法连接代理服务器（127.0.0.1:3128）"_s;

    // "data:" and 300 x make 305 characters, of which 200 are kept: the 5 of "data:" with 35 x,
    // then four runs of 40 x. A zero-width space parts these five pieces, and "…" follows the
    // last.
    HttpFailure redirect = httpFailure(HttpFailureKind::RefusedRedirect);
    redirect.address = u"data:"_s + QString(300, u'x');
    // Cut, and breakable every 40 characters so that the box wraps it.
    const QString zwsp = QString(QChar(0x200B));
    QTest::newRow("an address cut after 200 characters")
        << redirect
        << u"拒绝重定向到网页以外的地址（data:"_s + QString(35, u'x') + zwsp + QString(40, u'x') +
               zwsp + QString(40, u'x') + zwsp + QString(40, u'x') + zwsp + QString(40, u'x') +
               u"…）"_s;

    // The issues are told in the order of the list, parted by "；", with the address once at the
    // end. The dates are in UTC, so that the day shown does not hang on the time zone of the
    // machine.
    HttpFailure certificate = httpFailure(HttpFailureKind::TlsCertificate);
    certificate.address = u"127.0.0.1:443"_s;
    certificate.tlsIssues = {
        {TlsProblem::Expired, QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)},
        {TlsProblem::HostNameMismatch, {}}};
    QTest::newRow("each of the certificate's problems")
        << certificate
        << u"无法与服务器建立安全连接：证书已过期（有效期至 2001-01-01）；"
           u"证书不是签发给这台服务器的（主机名不符）（127.0.0.1:443）"_s;
    // The date is here the first day of validity, where for an expired certificate it is the last.
    certificate.tlsIssues = {
        {TlsProblem::NotYetValid, QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC)}};
    QTest::newRow("a certificate not yet valid")
        << certificate
        << u"无法与服务器建立安全连接：证书尚未生效（2100-01-01 起生效）（127.0.0.1:443）"_s;
}

void TestFailureTexts::sentencesGiveTheirDetail() {
    QFETCH(HttpFailure, failure);
    // QTEST fetches the "reason" column itself and compares it, so no QFETCH for it is needed.
    QTEST(lookup::texts::failureReason(failure), "reason");
}

QTEST_GUILESS_MAIN(TestFailureTexts)
