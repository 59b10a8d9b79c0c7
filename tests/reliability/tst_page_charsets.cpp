#include "tst_page_charsets.h"

#include "lookup/file_name_lookup.h"
#include "lookup/lookup_fakes.h"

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

// Where the n-th byte of `marker` lies in `page`, so that a split lands inside
// one of its multi-byte characters.
qsizetype inside(const QByteArray &page, const QByteArray &marker, qsizetype n) {
    return page.indexOf(marker) + n;
}

} // namespace

void PageCharsetsTest::init() {
    m_server = std::make_unique<fixtures::HttpFixtureServer>();
    QVERIFY(m_server->listen());
}

void PageCharsetsTest::cleanup() {
    m_server.reset();
}

void PageCharsetsTest::nameAndMarkerFoundWhereverTheBytesAllow_data() {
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

void PageCharsetsTest::nameAndMarkerFoundWhereverTheBytesAllow() {
    QFETCH(FixtureReply, reply);
    QFETCH(LookupResult, result);
    m_server->serve("/file/aB3x9", reply);
    FakeMessageBox box;
    const lookup::LookupSettings settings{.pageRoot = m_server->root(),
                                          .timeout = std::chrono::milliseconds(5000)};

    QCOMPARE(lookup::getname(u"aB3x9"_s, settings, {.http = m_http, .messages = box}), result);
    QCOMPARE(box.texts, QStringList());
}
