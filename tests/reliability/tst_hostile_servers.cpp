// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_hostile_servers.h"

#include "fakes/fake_http_client.h"
#include "fakes/lookup_result_printing.h"
#include "fakes/recording_messages.h"
#include "hostile_servers.h"
#include "lookup/file_name_lookup.h"
#include "peak_memory.h"
#include "window_test_main.h"

#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;
using lookup::LookupResult;

// Calls the lookup directly, through the real HTTP client, against servers that misbehave, and
// checks both the result it returns and the box it shows. A table covers the many kinds of answer;
// separate tests cover a server that does not accept, a cancel during the body, and bodies far
// over the size limit. The client is a member shared by the lookups of a test, so a second lookup
// after a failed one shows whether the failure left anything behind.
Q_DECLARE_METATYPE(fixtures::FixtureReply)

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
const LookupResult named = LookupResult::name(hostile::pageName);
const QString tooLarge = u"错误原因:页面超过 64 MiB，已放弃读取"_s;

// An empty expected text means that no box may appear at all; otherwise there must be exactly one,
// with the usual title and a text that may match by prefix.
void compareMessage(const RecordingMessages &box, const QString &expected) {
    if (expected.isEmpty()) {
        QCOMPARE(box.texts, QStringList());
        return;
    }
    QCOMPARE(box.texts.size(), 1);
    QCOMPARE(box.titles.first(), u"提示"_s);
    QVERIFY2(hostile::matches(box.texts.first(), expected), qPrintable(box.texts.first()));
}

lookup::ServiceSettings settingsFor(const fixtures::HttpFixtureServer &server, int timeout) {
    return {.pageRoot = server.root(), .pageTimeout = std::chrono::milliseconds(timeout)};
}

} // namespace

void TestHostileServers::lookupSurvivesEachServer_data() {
    QTest::addColumn<FixtureReply>("reply");
    QTest::addColumn<QString>("message");

    for (const hostile::Server &server : hostile::servers())
        QTest::newRow(server.name.constData()) << server.reply << server.message;
}

void TestHostileServers::lookupSurvivesEachServer() {
    QFETCH(FixtureReply, reply);
    QFETCH(QString, message);
    m_server->serve("/file/aB3x9", reply);
    m_server->serve("/file/next", FixtureReply::page(hostile::namePage));
    RecordingMessages box;

    // The time-out is chosen from the expected message, so only rows that are about timing out
    // wait for the short one.
    const LookupResult got =
        lookup::getname(u"aB3x9"_s, settingsFor(*m_server, hostile::timeoutFor(message)),
                        {.http = m_http, .messages = box});

    // Whatever the server did, the next lookup starts afresh and works.
    RecordingMessages nextBox;
    // This runs before the first result is checked and through the same client; the generous 5000
    // ms keep a slow machine from failing it.
    QCOMPARE(lookup::getname(u"next"_s, settingsFor(*m_server, 5000),
                             {.http = m_http, .messages = nextBox}),
             named);
    QCOMPARE(nextBox.texts, QStringList());

    compareMessage(box, message);
    // No whole page is a failure, for the reason its box gave.
    QCOMPARE(got, message.isEmpty() ? named : LookupResult::failure(box.texts.first()));
}

void TestHostileServers::noAnswerAtAllTimesOut() {
    m_server->stopAccepting();
    RecordingMessages box;

    const LookupResult got =
        lookup::getname(u"aB3x9"_s, settingsFor(*m_server, 300), {.http = m_http, .messages = box});
    compareMessage(box, hostile::timedOut);
    QCOMPARE(got, LookupResult::failure(box.texts.first()));
    // The server never got as far as reading a request, so the time-out also covers the time
    // before one is answered.
    QVERIFY(m_server->requests().isEmpty());
}

void TestHostileServers::cancelEndsATrickledBody() {
    // A byte every 20 ms keeps the inactivity time-out from ever firing.
    m_server->serve("/file/slow",
                    FixtureReply::trickled(hostile::namePage + QByteArray(200, ' '), 20));
    // At a byte every 20 ms the 200 spaces alone take 4 s, so an abort at 200 ms falls well inside
    // the body. The result must be cancelled, not a failure, and no box may appear.
    connect(m_server.get(), &fixtures::HttpFixtureServer::requestReceived, this,
            [this] { QTimer::singleShot(200, this, [this] { m_http.abort(); }); });
    RecordingMessages box;

    QCOMPARE(
        lookup::getname(u"slow"_s, settingsFor(*m_server, 300), {.http = m_http, .messages = box}),
        LookupResult::cancelled());
    QCOMPARE(box.texts, QStringList());
}

void TestHostileServers::oversizedBodiesStayBoundedInMemory_data() {
    QTest::addColumn<FixtureReply>("reply");

    // Only this reply announces its 1 GiB beforehand; with the other two the limit can be noticed
    // only by counting what arrives.
    QTest::newRow("with Content-Length") << FixtureReply::large(1024 * mebibyte);
    QTest::newRow("without Content-Length") << FixtureReply::endless(1024 * mebibyte);
    QTest::newRow("endless chunked") << FixtureReply::endlessChunked(1024 * mebibyte);
}

void TestHostileServers::oversizedBodiesStayBoundedInMemory() {
    QFETCH(FixtureReply, reply);
    m_server->serve("/file/big", reply);
    RecordingMessages box;
    // The peak is a high-water mark of the whole process, so without a reset the memory of earlier
    // tests would be counted too.
    if (!peak_memory::reset())
        QSKIP("this system cannot reset the peak resident size");

    QCOMPARE(
        lookup::getname(u"big"_s, settingsFor(*m_server, 5000), {.http = m_http, .messages = box}),
        LookupResult::failure(tooLarge));

    compareMessage(box, tooLarge);
    const qint64 peak = peak_memory::bytes();
    qInfo("peak resident memory: %lld MiB", peak / mebibyte);
    // The bound leaves room for the 64 MiB a page may reach and for the process itself, but is far
    // below the 1024 MiB on offer, so keeping the whole body would fail here.
    QVERIFY2(peak < 200 * mebibyte, qPrintable(QString::number(peak / mebibyte) + u" MiB"_s));
}

#if defined(__SANITIZE_ADDRESS__)
// Freed buffers that the address sanitizer holds back would count towards
// the peak memory that the oversized-body cases measure.
extern "C" const char *__asan_default_options() {
    return "quarantine_size_mb=16";
}
#endif

PINDREL_WINDOW_TEST_MAIN(TestHostileServers)
