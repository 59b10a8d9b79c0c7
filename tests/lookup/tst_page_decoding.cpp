#include "tst_page_decoding.h"

#include "lookup/page_decoding.h"

#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray gb18030(const QString &text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

} // namespace

void PageDecodingTest::decodesByTheFirstRuleThatKnowsTheEncoding_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");

    const QString marker = u"资源已被封禁"_s;
    const QByteArray gbk = gb18030(marker);
    const QByteArray utf8 = marker.toUtf8();
    const QByteArray filler(1100, ' ');

    QTest::newRow("utf-8 mark beats a gbk header")
        << "\xEF\xBB\xBF"_ba + utf8 << "text/html; charset=gbk"_ba << marker;
    QTest::newRow("utf-16 mark") << "\xFF\xFE"_ba +
                                        QByteArray(reinterpret_cast<const char *>(marker.utf16()),
                                                   marker.size() * 2)
                                 << QByteArray() << marker;
    QTest::newRow("gbk header") << gbk << "text/html; charset=GBK"_ba << marker;
    QTest::newRow("quoted gb2312 header") << gbk << "text/html;charset=\"gb2312\""_ba << marker;
    QTest::newRow("header beats meta")
        << "<meta charset=\"gbk\">"_ba + utf8 << "text/html; charset=utf-8"_ba
        << u"<meta charset=\"gbk\">"_s + marker;
    QTest::newRow("unknown header label passed over to meta")
        << "<meta charset=gbk>"_ba + gbk << "text/html; charset=no-such-thing"_ba
        << u"<meta charset=gbk>"_s + marker;
    QTest::newRow("meta charset") << "<META Charset='GB2312'>"_ba + gbk << "text/html"_ba
                                  << u"<META Charset='GB2312'>"_s + marker;
    QTest::newRow("meta http-equiv")
        << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"_ba + gbk
        << QByteArray()
        << u"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"_s + marker;
    QTest::newRow("unknown meta label passed over to the next meta")
        << "<meta charset=klingon><meta charset=iso-8859-1>\xE9"_ba << QByteArray()
        << u"<meta charset=klingon><meta charset=iso-8859-1>é"_s;
    QTest::newRow("meta inside the first 1024 bytes")
        << "<meta charset=iso-8859-1>"_ba + "\xE9\xE9"_ba << QByteArray()
        << u"<meta charset=iso-8859-1>éé"_s;
    QTest::newRow("meta past the first 1024 bytes is not read")
        << filler + "<meta charset=iso-8859-1>"_ba + gbk << QByteArray()
        << QString::fromLatin1(filler) + u"<meta charset=iso-8859-1>"_s + marker;
    QTest::newRow("utf-16 meta read as utf-8")
        << "<meta charset=utf-16>"_ba + utf8 << QByteArray() << u"<meta charset=utf-16>"_s + marker;
    QTest::newRow("valid utf-8 without a label") << utf8 << "text/html"_ba << marker;
    QTest::newRow("gbk without a label") << gbk << "text/html"_ba << marker;
    QTest::newRow("empty body") << QByteArray() << "text/html; charset=gbk"_ba << QString();
}

void PageDecodingTest::decodesByTheFirstRuleThatKnowsTheEncoding() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);

    QCOMPARE(lookup::decodePage(body, contentType), text);
}
