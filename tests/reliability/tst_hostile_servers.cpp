#include "tst_hostile_servers.h"

#include "lookup/file_name_lookup.h"
#include "lookup/lookup_fakes.h"
#include "peak_memory.h"

#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;
using lookup::LookupResult;

Q_DECLARE_METATYPE(fixtures::FixtureReply)

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
const QByteArray namePage = "<span class=\"file-name\">报告.pdf</span>";
const LookupResult named = LookupResult::name(u"报告.pdf"_s);
const QString timedOut = u"错误原因:请求超时：300 毫秒内没有收到服务器的数据"_s;
const QString tooLarge = u"错误原因:页面超过 64 MiB，已放弃读取"_s;
// A message that ends in "*" only has to start with the rest and say more.
const QString anyFailure = u"错误原因:*"_s;

void compareMessage(const FakeMessageBox &box, const QString &expected) {
    if (expected.isEmpty()) {
        QCOMPARE(box.texts, QStringList());
        return;
    }
    QCOMPARE(box.texts.size(), 1);
    QCOMPARE(box.titles.first(), u"提示"_s);
    const QString &shown = box.texts.first();
    if (expected.endsWith(u'*'))
        QVERIFY2(shown.startsWith(expected.chopped(1)) && shown.size() >= expected.size(),
                 qPrintable(shown));
    else
        QCOMPARE(shown, expected);
}

lookup::LookupSettings settingsFor(const fixtures::HttpFixtureServer &server, int timeout) {
    return {.pageRoot = server.root(), .timeout = std::chrono::milliseconds(timeout)};
}

} // namespace

void HostileServersTest::init() {
    m_server = std::make_unique<fixtures::HttpFixtureServer>();
    QVERIFY(m_server->listen());
}

void HostileServersTest::cleanup() {
    m_server.reset();
}

void HostileServersTest::lookupSurvivesEachServer_data() {
    QTest::addColumn<FixtureReply>("reply");
    QTest::addColumn<LookupResult>("result");
    QTest::addColumn<QString>("message");

    const LookupResult none = LookupResult::noValue();
    QTest::newRow("accepted, no byte sent") << FixtureReply::silent() << none << timedOut;
    QTest::newRow("headers, then silence")
        << FixtureReply::headersThenSilence() << none << timedOut;
    QTest::newRow("closed mid-body")
        << FixtureReply::truncated(namePage + QByteArray(4000, ' '), 60) << none << anyFailure;
    QTest::newRow("reset mid-body")
        << FixtureReply::reset(namePage + QByteArray(4000, ' '), 60) << none << anyFailure;
    QTest::newRow("reset before the body")
        << FixtureReply::reset(namePage, 0) << none << anyFailure;

    QTest::newRow("gzip page") << FixtureReply::gzipped(namePage) << named << QString();
    QTest::newRow("gzip bomb of 1 GiB")
        << FixtureReply::gzipBomb(1024 * mebibyte) << none << anyFailure;
    QTest::newRow("corrupt gzip") << FixtureReply::corruptGzip() << none << anyFailure;
    QTest::newRow("truncated gzip")
        << FixtureReply::truncatedGzip(namePage + QByteArray(2000, 'x')) << none << anyFailure;

    QTest::newRow("redirect loop") << FixtureReply::redirect("/file/aB3x9") << none << anyFailure;
    QTest::newRow("redirect to file:")
        << FixtureReply::redirect("file:///etc/passwd") << none << anyFailure;
    QTest::newRow("redirect to data:")
        << FixtureReply::redirect("data:text/html," + namePage.toPercentEncoding()) << none
        << anyFailure;
    QTest::newRow("redirect without Location")
        << FixtureReply::status(302, namePage) << none << u"Http错误代码:302"_s;

    // The name is never read from a page that is not a 200; a redirect with
    // no Location is such a page too.
    for (const int status : {204, 301, 404, 500, 503})
        QTest::addRow("%d holding a name", status) << FixtureReply::status(status, namePage) << none
                                                   << u"Http错误代码:"_s + QString::number(status);

    QTest::newRow("invalid chunk size") << FixtureReply::invalidChunkSize() << none << anyFailure;
    QTest::newRow("negative chunk size") << FixtureReply::negativeChunkSize() << none << anyFailure;
    QTest::newRow("overflowing chunk size")
        << FixtureReply::oversizedChunkSize() << none << anyFailure;
    QTest::newRow("chunked body without its end")
        << FixtureReply::unfinishedChunks(namePage) << none << anyFailure;
    // Lengths that disagree leave the body's end unknown.
    QTest::newRow("two conflicting Content-Length")
        << FixtureReply::conflictingLengths(namePage) << none << anyFailure;
    QTest::newRow("garbage status line") << FixtureReply::garbageStatusLine() << none << anyFailure;
    // A very long header line and many short ones are valid answers, and the
    // page is whole.
    QTest::newRow("header line of 1 MiB")
        << FixtureReply::longHeaderLine(namePage, mebibyte) << named << QString();
    QTest::newRow("10000 header lines")
        << FixtureReply::manyHeaderLines(namePage, 10000) << named << QString();
}

void HostileServersTest::lookupSurvivesEachServer() {
    QFETCH(FixtureReply, reply);
    QFETCH(LookupResult, result);
    QFETCH(QString, message);
    m_server->serve("/file/aB3x9", reply);
    m_server->serve("/file/next", FixtureReply::page(namePage));
    FakeMessageBox box;

    // A short time-out only where one is expected: a loaded machine must not
    // turn a slow but valid answer into one.
    const int timeout = message == timedOut ? 300 : 10000;
    const LookupResult got = lookup::getname(u"aB3x9"_s, settingsFor(*m_server, timeout),
                                             {.http = m_http, .messages = box});

    // Whatever the server did, the next lookup starts afresh and works.
    FakeMessageBox nextBox;
    QCOMPARE(lookup::getname(u"next"_s, settingsFor(*m_server, 5000),
                             {.http = m_http, .messages = nextBox}),
             named);
    QCOMPARE(nextBox.texts, QStringList());

    QCOMPARE(got, result);
    compareMessage(box, message);
}

void HostileServersTest::noAnswerAtAllTimesOut() {
    m_server->stopAccepting();
    FakeMessageBox box;

    QCOMPARE(
        lookup::getname(u"aB3x9"_s, settingsFor(*m_server, 300), {.http = m_http, .messages = box}),
        LookupResult::noValue());
    compareMessage(box, timedOut);
    QVERIFY(m_server->requests().isEmpty());
}

void HostileServersTest::cancelEndsATrickledBody() {
    // A byte every 20 ms keeps the inactivity time-out from ever firing.
    m_server->serve("/file/slow", FixtureReply::trickled(namePage + QByteArray(200, ' '), 20));
    connect(m_server.get(), &fixtures::HttpFixtureServer::requestReceived, this,
            [this] { QTimer::singleShot(200, this, [this] { m_http.abort(); }); });
    FakeMessageBox box;

    QCOMPARE(
        lookup::getname(u"slow"_s, settingsFor(*m_server, 300), {.http = m_http, .messages = box}),
        LookupResult::cancelled());
    QCOMPARE(box.texts, QStringList());
}

void HostileServersTest::oversizedBodiesStayBoundedInMemory_data() {
    QTest::addColumn<FixtureReply>("reply");

    QTest::newRow("with Content-Length") << FixtureReply::large(1024 * mebibyte);
    QTest::newRow("without Content-Length") << FixtureReply::endless(1024 * mebibyte);
    QTest::newRow("endless chunked") << FixtureReply::endlessChunked(1024 * mebibyte);
}

void HostileServersTest::oversizedBodiesStayBoundedInMemory() {
    QFETCH(FixtureReply, reply);
    m_server->serve("/file/big", reply);
    FakeMessageBox box;
    if (!peak_memory::reset())
        QSKIP("this system cannot reset the peak resident size");

    QCOMPARE(
        lookup::getname(u"big"_s, settingsFor(*m_server, 5000), {.http = m_http, .messages = box}),
        LookupResult::noValue());

    compareMessage(box, tooLarge);
    const qint64 peak = peak_memory::bytes();
    qInfo("peak resident memory: %lld MiB", peak / mebibyte);
    QVERIFY2(peak < 200 * mebibyte, qPrintable(QString::number(peak / mebibyte) + u" MiB"_s));
}
