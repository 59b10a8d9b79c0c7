// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_hostile_add.h"

#include "add_over_http.h"
#include "hostile_servers.h"
#include "window_test_main.h"

#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;

Q_DECLARE_METATYPE(fixtures::FixtureReply)

namespace {

// Long enough for replies that trickle a byte every 20 ms, and short enough that a silent server
// costs little time. The time-out box asserted below quotes this number.
constexpr std::chrono::milliseconds shortTimeout(300);

struct Case {
    QString code;
    FixtureReply reply;
};

} // namespace

void TestHostileAdd::eachFetchWithoutAPageIsAFailure_data() {
    QTest::addColumn<FixtureReply>("reply");
    // Where the code's page is asked for: the server, a port that refuses
    // connections, the server's port over TLS, or a TLS server showing a
    // certificate ("tls:" and its file) from the trusted test authority.
    QTest::addColumn<QString>("where");
    // The box ("*" standing for any further text), or empty for none.
    QTest::addColumn<QString>("message");

    for (const hostile::Server &server : hostile::servers()) {
        // A server without a message gives a whole page with a name, which is a success and has no
        // place in a table of failures.
        if (!server.message.isEmpty())
            QTest::newRow(server.name.constData()) << server.reply << u"server"_s << server.message;
    }
    // The port differs from run to run, so the expected text stops at the "*" in its place.
    QTest::newRow("refused connection")
        << FixtureReply() << u"refused"_s << u"错误原因:服务器拒绝连接（127.0.0.1:*"_s;
    QTest::newRow("TLS handshake with a plain server")
        << FixtureReply() << u"tls"_s
        << u"错误原因:无法与服务器建立安全连接：TLS 握手失败（127.0.0.1:*"_s;
    QTest::newRow("expired certificate")
        << FixtureReply::page(hostile::namePage) << u"tls:expired.pem"_s
        << u"错误原因:无法与服务器建立安全连接：证书已过期（有效期至 2001-01-01）（127.0.0.1:*"_s;
    QTest::newRow("certificate for another host")
        << FixtureReply::page(hostile::namePage) << u"tls:other-host.pem"_s
        << u"错误原因:无法与服务器建立安全连接：证书不是签发给这台服务器的（主机名不符）（127.0.0.1:*"_s;
    QTest::newRow("body over 64 MiB") << FixtureReply::endless(80 * 1024 * 1024) << u"server"_s
                                      << u"错误原因:页面超过 64 MiB，已放弃读取"_s;
    // The one row without a box: the fetch itself succeeds, and the empty page is reported in the
    // failure line alone.
    QTest::newRow("200 with an empty body") << FixtureReply::page({}) << u"server"_s << QString();
}

// A fetch that gives no whole page, whatever the reason, is a failure line
// with the reason its box gave, a failure in the count, and no entry.
void TestHostileAdd::eachFetchWithoutAPageIsAFailure() {
    QFETCH(FixtureReply, reply);
    QFETCH(QString, where);
    QFETCH(QString, message);
    // The code the hostile answers are made for: the redirect loop points at it.
    m_server->serve("/file/aB3x9", reply);
    // The second code always gets a good page, which shows that the failure before it does not
    // stop the run.
    m_server->serve("/file/aaaaaaa2", FixtureReply::page(hostile::namePage));
    AddOverHttp add({u"aB3x9"_s, u"aaaaaaa2"_s});
    QString brokenRoot = m_server->root();
    // Declared out here and not in the branch that uses it, since it has to go on serving until
    // add.run returns.
    fixtures::HttpFixtureServer tlsServer;
    // With the authority trusted, the certificate rows fail for the date or the host name they are
    // about and not for an unknown issuer.
    m_http.trustForTests(fixtures::HttpFixtureServer::authorityFile());
    if (where == u"refused") {
        brokenRoot = u"http://127.0.0.1:"_s + QString::number(m_server->refusedPort());
    } else if (where == u"tls") {
        // Same port, other scheme: the client begins a TLS handshake with a server that speaks
        // plain HTTP.
        brokenRoot = u"https://127.0.0.1:"_s + QString::number(m_server->port());
    } else if (where.startsWith(u"tls:")) {
        // Dropping the four characters of "tls:" leaves the certificate's file, such as
        // "expired.pem".
        QVERIFY(tlsServer.listenTls(where.sliced(4)));
        tlsServer.serve("/file/aB3x9", reply);
        brokenRoot = tlsServer.root();
    }
    const std::chrono::milliseconds timeout(hostile::timeoutFor(message));
    // Two lookups that differ only in their root, so that the broken address applies to the first
    // code alone.
    const handoff::LookUp broken =
        add.lookUp(m_http, {.pageRoot = brokenRoot, .pageTimeout = timeout});
    const handoff::LookUp good =
        add.lookUp(m_http, {.pageRoot = m_server->root(), .pageTimeout = timeout});

    // The run is given the plain server's root whatever address the broken code is fetched from,
    // which is why the failure line below is built from m_server->root() in every row.
    add.run([&](const QString &code) { return code == u"aB3x9" ? broken(code) : good(code); },
            m_server->root());

    QString reason = u"页面为空"_s;
    if (message.isEmpty()) {
        QCOMPARE(add.messages.shown, QStringList());
    } else {
        QCOMPARE(add.messages.shown.size(), 1);
        // A recorded box is its title, a bar and its text; without "提示|" the rest is what the
        // failure line must repeat.
        reason = add.messages.shown.first().sliced(u"提示|"_s.size());
        QVERIFY2(hostile::matches(reason, message), qPrintable(reason));
    }
    QCOMPARE(add.view.text3(), reason + u"："_s + m_server->root() + u"/file/aB3x9\r\n"_s);
    QCOMPARE(add.view.label2(), u"成功添加下载：1个  错误：1个"_s);
    // Only the good code is handed over, in one list: the folder, a bar, then the link and the
    // name joined by a semicolon.
    QCOMPARE(add.agents.received,
             QStringList{m_server->root() + u"/folder/f0123456789"_s +
                         u"|http://links.test/file/aaaaaaa2;"_s + hostile::pageName});
}

// Every code is looked up once, in order; each failed fetch tells the user
// once and is a failure line; the list goes to the agent once.
void TestHostileAdd::batchGoesOnPastEveryBrokenPage() {
    const QList<Case> cases = {
        {u"aaaaaaa1"_s, FixtureReply::page("<span class=\"file-name\">一.txt</span>")},
        {u"aaaaaaa2"_s, FixtureReply::silent()},
        {u"aaaaaaa3"_s, FixtureReply::reset("file-name\">x</span>" + QByteArray(500, ' '), 20)},
        {u"aaaaaaa4"_s, FixtureReply::page(u"资源已被封禁"_s.toUtf8())},
        {u"aaaaaaa5"_s, FixtureReply::status(404, "file-name\">不该读</span>")},
        {u"aaaaaaa6"_s, FixtureReply::corruptGzip()},
        {u"aaaaaaa7"_s, FixtureReply::endless(80 * 1024 * 1024)},
        {u"aaaaaaa8"_s, FixtureReply::page("file-name\">八|8.txt</span>")},
    };
    QStringList codes;
    for (const Case &c : cases) {
        codes.append(c.code);
        m_server->serve("/file/" + c.code.toUtf8(), c.reply);
    }
    AddOverHttp add(codes);

    add.run(add.lookUp(m_http, {.pageRoot = m_server->root(), .pageTimeout = shortTimeout}),
            m_server->root());

    QStringList asked;
    // Six characters, "/file/", come off each target to leave the code; comparing the whole list
    // catches repeated, skipped and reordered lookups alike.
    for (const fixtures::RecordedRequest &request : m_server->requests())
        asked.append(QString::fromUtf8(request.target.sliced(6)));
    QCOMPARE(asked, codes);
    // Six codes fail but only five show a box: the page of aaaaaaa4 arrives whole, and its marker
    // text yields just a failure line.
    QCOMPARE(add.messages.shown.size(), 5);
    const QString server = u"127.0.0.1:"_s + QString::number(m_server->port());
    QCOMPARE(add.messages.shown.at(0),
             u"提示|错误原因:请求超时：连续 300 毫秒没有收到服务器的任何数据（"_s + server +
                 u"）"_s);
    // The body is 19 bytes of markup and 500 spaces, 519 in all. The 20 bytes that arrive already
    // hold the complete name, yet a page cut short must not count as found.
    QCOMPARE(add.messages.shown.at(1),
             u"提示|错误原因:页面没传完，连接就被关闭或重置了（应有 519 字节，只收到 20 字节）"_s);
    QCOMPARE(add.messages.shown.at(2), u"提示|Http错误代码:404"_s);
    QVERIFY(add.messages.shown.at(3).startsWith(u"提示|错误原因:压缩的页面已损坏，无法解压"_s));
    QCOMPARE(add.messages.shown.at(4), u"提示|错误原因:页面超过 64 MiB，已放弃读取"_s);
    // One failure line per failed fetch, with the box's text, and the marker's.
    const QStringList lines = add.view.text3().split(u"\r\n"_s);
    // Six failure lines, each ending in a line break, split into seven parts, the last one empty.
    QCOMPARE(lines.size(), 7);
    QCOMPARE(lines.last(), QString());
    const QString page = u"："_s + m_server->root() + u"/file/aaaaaaa"_s;
    QCOMPARE(lines.at(0), add.messages.shown.at(0).sliced(3) + page + u'2');
    QCOMPARE(lines.at(1), add.messages.shown.at(1).sliced(3) + page + u'3');
    QCOMPARE(lines.at(2), u"资源已被封禁"_s + page + u'4');
    QCOMPARE(lines.at(3), u"Http错误代码:404"_s + page + u'5');
    QCOMPARE(lines.at(4), add.messages.shown.at(3).sliced(3) + page + u'6');
    QCOMPARE(lines.at(5), u"错误原因:页面超过 64 MiB，已放弃读取"_s + page + u'7');
    QCOMPARE(add.view.label2(), u"成功添加下载：2个  错误：6个"_s);
    // The name "八|8.txt" arrives as "八8.txt": a bar separates the entries of the list, so one
    // inside a name would split its entry.
    QCOMPARE(add.agents.received,
             QStringList{m_server->root() + u"/folder/f0123456789|http://links.test/file/"_s +
                         u"aaaaaaa1;一.txt|http://links.test/file/aaaaaaa8;八8.txt"_s});
}

void TestHostileAdd::stopEndsATrickledLookupAndHandsNothingOver() {
    m_server->serve("/file/aaaaaaa1", FixtureReply::page("file-name\">一</span>"));
    m_server->serve("/file/aaaaaaa2",
                    FixtureReply::trickled("file-name\">二</span>" + QByteArray(300, ' '), 20));
    m_server->serve("/file/aaaaaaa3", FixtureReply::page("file-name\">三</span>"));
    AddOverHttp add({u"aaaaaaa1"_s, u"aaaaaaa2"_s, u"aaaaaaa3"_s});
    // The stop button's work: it ends the request in flight.
    connect(m_server.get(), &fixtures::HttpFixtureServer::requestReceived, this,
            [this](const fixtures::RecordedRequest &request) {
                // Only the second request starts the timer. After 200 ms about ten bytes of the
                // page have come, so the abort lands in the middle of the body, while the 20 ms
                // gaps stay far below the 300 ms time-out.
                if (request.target.endsWith("aaaaaaa2"))
                    QTimer::singleShot(200, this, [this] { m_http.abort(); });
            });
    add.run(add.lookUp(m_http, {.pageRoot = m_server->root(), .pageTimeout = shortTimeout}),
            m_server->root());

    // The third code is never asked for. Stopping is not an error, so no box appears, and the name
    // already found for the first code is not handed over either.
    QCOMPARE(m_server->requests().size(), 2);
    QCOMPARE(add.messages.shown, QStringList());
    QCOMPARE(add.view.label2(), u"已取消：已查询1个，共3个"_s);
    QCOMPARE(add.agents.received, QStringList());
}

PINDREL_WINDOW_TEST_MAIN(TestHostileAdd)
