// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_page_charsets.h"

#include "add_over_http.h"
#include "fakes/fake_http_client.h"
#include "fakes/lookup_result_printing.h"
#include "fakes/recording_messages.h"
#include "lookup/file_name_lookup.h"
#include "window_test_main.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;
using lookup::LookupResult;

Q_DECLARE_METATYPE(fixtures::FixtureReply)

namespace {

QByteArray gb18030(const QString &text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

QString decoded(const char *encoding, const QByteArray &bytes) {
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless);
    return decoder.decode(bytes);
}

// A file page as the service sends it, with some Chinese text around the name
// or the marker, and a <meta> charset when there is one.
QString servicePage(const QString &content, const QByteArray &meta) {
    const QString head =
        meta.isEmpty() ? QString() : u"<meta charset=\""_s + QString::fromLatin1(meta) + u"\">"_s;
    return u"<html><head>"_s + head + u"<title>文件下载</title></head><body><p>欢迎使用网盘</p>"_s +
           content + u"<p>请勿传播违法内容</p></body></html>"_s;
}

// Where the n-th byte of `marker` lies in `page`, so that a split lands inside
// one of its multi-byte characters.
qsizetype inside(const QByteArray &page, const QByteArray &marker, qsizetype n) {
    return page.indexOf(marker) + n;
}

} // namespace

void TestPageCharsets::nameAndMarkerFoundWhereverTheBytesAllow_data() {
    QTest::addColumn<FixtureReply>("reply");
    QTest::addColumn<LookupResult>("result");

    const QString name = u"<span class=\"file-name\">中文资料.rar</span>"_s;
    const LookupResult named = LookupResult::name(u"中文资料.rar"_s);
    const QString banned = u"<p>资源已被封禁</p>"_s;
    const LookupResult isBanned = LookupResult::failure(u"资源已被封禁"_s);
    const QByteArray html = "text/html";
    const QByteArray padding = "<!--" + QByteArray(1100, '-') + "-->";

    QTest::newRow("GBK, charset in the header")
        << FixtureReply::page(gb18030(name), "text/html; charset=GBK") << named;
    QTest::newRow("quoted \"gb2312\"")
        << FixtureReply::page(gb18030(banned), "text/html; charset=\"gb2312\"") << isBanned;
    QTest::newRow("only a meta tag")
        << FixtureReply::page("<meta charset=\"gbk\">" + gb18030(name), html) << named;
    QTest::newRow("only an http-equiv meta tag")
        << FixtureReply::page("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                              "charset=gb2312\">" +
                                  gb18030(banned),
                              html)
        << isBanned;
    QTest::newRow("meta tag after the first kilobyte")
        << FixtureReply::page(padding + "<meta charset=\"gbk\">" + gb18030(name), html) << named;
    QTest::newRow("no label at all") << FixtureReply::page(gb18030(name), {}) << named;
    QTest::newRow("header says UTF-8 over a GBK body")
        << FixtureReply::page(gb18030(name), "text/html; charset=utf-8") << named;
    QTest::newRow("meta says UTF-8 over a GBK body")
        << FixtureReply::page("<meta charset=\"utf-8\">" + gb18030(banned), html) << isBanned;
    QTest::newRow("unknown label")
        << FixtureReply::page(gb18030(banned), "text/html; charset=x-no-such-thing") << isBanned;
    QTest::newRow("UTF-8 with a BOM, header says GBK")
        << FixtureReply::page("\xEF\xBB\xBF" + name.toUtf8(), "text/html; charset=gbk") << named;
    QTest::newRow("GB18030 four-byte characters in a name")
        << FixtureReply::page(gb18030(u"file-name\">𠀀ᠠ€.zip</span>"_s),
                              "text/html; charset=gb18030")
        << LookupResult::name(u"𠀀ᠠ€.zip"_s);
    QTest::newRow("GB18030 four-byte characters, labelled gbk")
        << FixtureReply::page(gb18030(u"file-name\">𠀀ᠠ.zip</span>"_s), "text/html; charset=gbk")
        << LookupResult::name(u"𠀀ᠠ.zip"_s);

    const QByteArray gbkMarker = gb18030(u"资源已被封禁"_s);
    const QByteArray gbkBanned = gb18030(banned);
    QTest::newRow("GBK marker split across reads")
        << FixtureReply::split(gbkBanned, inside(gbkBanned, gbkMarker, 3), 50) << isBanned;
    const QByteArray utf8Name = name.toUtf8();
    QTest::newRow("UTF-8 name split inside a character")
        << FixtureReply::split(utf8Name, inside(utf8Name, u"资"_s.toUtf8(), 1), 50) << named;
    QTest::newRow("opening markup split across reads")
        << FixtureReply::split(utf8Name, inside(utf8Name, "file-name", 4), 50) << named;
}

void TestPageCharsets::nameAndMarkerFoundWhereverTheBytesAllow() {
    QFETCH(FixtureReply, reply);
    QFETCH(LookupResult, result);
    m_server->serve("/file/aB3x9", reply);
    RecordingMessages box;
    const lookup::ServiceSettings settings{.pageRoot = m_server->root(),
                                           .pageTimeout = std::chrono::milliseconds(5000)};

    QCOMPARE(lookup::getname(u"aB3x9"_s, settings, {.http = m_http, .messages = box}), result);
    QCOMPARE(box.texts, QStringList());
}

void TestPageCharsets::addEndsWithTheNameAndTheMarker_data() {
    // The bytes of a page holding the name and of one holding the banned
    // marker, each with the Content-Type it is served with.
    QTest::addColumn<QByteArray>("namePage");
    QTest::addColumn<QByteArray>("bannedPage");
    QTest::addColumn<QByteArray>("contentType");
    // The name that Add hands to the agent.
    QTest::addColumn<QString>("name");

    const QString name = u"中文名字.zip"_s;
    const QString nameElement = u"<span class=\"file-name\">"_s + name + u"</span>"_s;
    const QString bannedElement = u"<p>资源已被封禁</p>"_s;
    const QList<QByteArray> labels = {"utf-8", "gbk", "gb2312", "gb18030", "big5", "iso-8859-1"};

    // Each label, in the header and in a <meta> tag, against each encoding the
    // service's pages come in. UTF-8 bytes are UTF-8 whatever the label says;
    // GBK bytes follow a GBK-family or UTF-8 label, and a label of another
    // legacy encoding, which the bytes cannot be told from, holds for the
    // name. The marker is found in every case.
    for (const QByteArray &label : QList<QByteArray>{QByteArray()} + labels) {
        for (const bool inMeta : {false, true}) {
            if (label.isEmpty() && inMeta)
                continue;
            const QByteArray meta = inMeta ? label : QByteArray();
            const QByteArray type =
                inMeta || label.isEmpty() ? "text/html"_ba : "text/html; charset=" + label;
            const QByteArray where =
                label.isEmpty() ? "no label"_ba : QByteArray(inMeta ? "meta " : "header ") + label;
            QTest::addRow("UTF-8 bytes, %s", where.constData())
                << servicePage(nameElement, meta).toUtf8()
                << servicePage(bannedElement, meta).toUtf8() << type << name;
            const bool otherLegacy = label == "big5" || label == "iso-8859-1";
            QTest::addRow("GBK bytes, %s", where.constData())
                << gb18030(servicePage(nameElement, meta))
                << gb18030(servicePage(bannedElement, meta)) << type
                << (otherLegacy ? decoded(label.constData(), gb18030(name)) : name);
        }
    }

    // A stray byte in a UTF-8 page becomes U+FFFD, and the page stays UTF-8.
    const auto withStray = [](const QString &page) {
        return page.toUtf8().replace("<p>", "<p>\xff");
    };
    for (const QByteArray &type :
         {"text/html"_ba, "text/html; charset=utf-8"_ba, "text/html; charset=gbk"_ba})
        QTest::addRow("a stray byte, %s", type.constData())
            << withStray(servicePage(nameElement, {})) << withStray(servicePage(bannedElement, {}))
            << type << name;
    const QByteArray cut = u"集"_s.toUtf8().first(2);
    QTest::newRow("a character cut at the end of the name")
        << servicePage({}, {}).toUtf8() + "<span class=\"file-name\">"_ba + name.toUtf8() + cut +
               "</span>"
        << servicePage(bannedElement, {}).toUtf8() << "text/html; charset=utf-8"_ba
        << name + u"\uFFFD\uFFFD"_s;
    // A marker in the other encoding than the page's.
    QTest::newRow("a GBK marker in a UTF-8 page")
        << servicePage(nameElement, {}).toUtf8()
        << servicePage({}, {}).toUtf8() + gb18030(bannedElement) << "text/html"_ba << name;
    QTest::newRow("a UTF-8 marker in a GBK page")
        << gb18030(servicePage(nameElement, {}))
        << gb18030(servicePage({}, {})) + bannedElement.toUtf8() << "text/html; charset=gbk"_ba
        << name;
}

// Through Add, over HTTP: the name goes to the agent and the marker becomes a
// failure line, whatever the page's label says.
void TestPageCharsets::addEndsWithTheNameAndTheMarker() {
    QFETCH(QByteArray, namePage);
    QFETCH(QByteArray, bannedPage);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, name);
    m_server->serve("/file/aaaaaaa1", FixtureReply::page(namePage, contentType));
    m_server->serve("/file/aaaaaaa2", FixtureReply::page(bannedPage, contentType));
    AddOverHttp add({u"aaaaaaa1"_s, u"aaaaaaa2"_s});

    add.run(add.lookUp(m_http, {.pageRoot = m_server->root(),
                                .pageTimeout = std::chrono::milliseconds(5000)}),
            m_server->root());

    QCOMPARE(add.agents.received, QStringList{m_server->root() + u"/folder/f0123456789"_s +
                                              u"|http://links.test/file/aaaaaaa1;"_s + name});
    QCOMPARE(add.view.text3(), u"资源已被封禁："_s + m_server->root() + u"/file/aaaaaaa2\r\n"_s);
    QCOMPARE(add.view.label2(), u"成功添加下载：1个  错误：1个"_s);
    QCOMPARE(add.messages.shown, QStringList());
}

PINDREL_WINDOW_TEST_MAIN(TestPageCharsets)
