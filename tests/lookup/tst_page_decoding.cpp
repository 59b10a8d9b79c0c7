// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_page_decoding.h"

#include "lookup/page_decoding.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Checks how lookup::decodePage turns a page's bytes and its Content-Type into text, with one
// table of bodies, labels and expected texts. The first rows follow the order of the sources: a
// byte-order mark, the header's charset, a meta tag near the start of the body, and last the bytes
// themselves. The later rows set the label against the bytes, where a body that is mostly whole
// UTF-8 wins over its label. The two helpers convert to and from GB18030, to build bodies and to
// work out expected texts.
QByteArray gb18030(const QString &text) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

// Gives the text a GB18030 reader makes of bytes that were written as UTF-8, so the odd characters
// expected need not be typed by hand: the C3 A9 of é becomes one Chinese character.
QString asGb18030(const QByteArray &bytes) {
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

} // namespace

void TestPageDecoding::decodesByTheFirstRuleThatKnowsTheEncoding_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("text");

    const QString marker = u"资源已被封禁"_s;
    const QByteArray gbk = gb18030(marker);
    const QByteArray utf8 = marker.toUtf8();
    // Longer than the 1024 bytes searched for a meta tag, so a tag placed behind it is out of
    // reach.
    const QByteArray filler(1100, ' ');

    // The expected text starts with the marker itself: the byte-order mark chooses the encoding
    // and is then dropped.
    QTest::newRow("utf-8 mark beats a gbk header")
        << "\xEF\xBB\xBF"_ba + utf8 << "text/html; charset=gbk"_ba << marker;
    // The size counts 16-bit units, hence the doubling: six characters give 12 bytes.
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
    // E9 alone is é in Latin-1 and broken in UTF-8, so the result shows that the second tag was
    // used.
    QTest::newRow("unknown meta label passed over to the next meta")
        << "<meta charset=klingon><meta charset=iso-8859-1>\xE9"_ba << QByteArray()
        << u"<meta charset=klingon><meta charset=iso-8859-1>é"_s;
    QTest::newRow("meta inside the first 1024 bytes")
        << "<meta charset=iso-8859-1>"_ba + "\xE9\xE9"_ba << QByteArray()
        << u"<meta charset=iso-8859-1>éé"_s;
    // Had the tag been read, the GBK bytes would come out as Latin-1 letters; instead the bytes
    // themselves give the encoding.
    QTest::newRow("meta past the first 1024 bytes is not read")
        << filler + "<meta charset=iso-8859-1>"_ba + gbk << QByteArray()
        << QString::fromLatin1(filler) + u"<meta charset=iso-8859-1>"_s + marker;
    // A tag that can be read as single ASCII bytes proves that the page is not UTF-16, so the
    // label cannot be taken at its word.
    QTest::newRow("utf-16 meta read as utf-8")
        << "<meta charset=utf-16>"_ba + utf8 << QByteArray() << u"<meta charset=utf-16>"_s + marker;
    QTest::newRow("valid utf-8 without a label") << utf8 << "text/html"_ba << marker;
    QTest::newRow("gbk without a label") << gbk << "text/html"_ba << marker;
    QTest::newRow("empty body") << QByteArray() << "text/html; charset=gbk"_ba << QString();

    // The bytes against the label: mostly UTF-8 is UTF-8, whatever it says.
    QTest::newRow("utf-8 under a gbk header") << utf8 << "text/html; charset=gbk"_ba << marker;
    QTest::newRow("utf-8 under a big5 header") << utf8 << "text/html; charset=big5"_ba << marker;
    QTest::newRow("utf-8 under a latin-1 meta")
        << "<meta charset=iso-8859-1>"_ba + utf8 << QByteArray()
        << u"<meta charset=iso-8859-1>"_s + marker;
    // Six bytes are two whole characters, so FF falls between characters: one broken byte against
    // six whole ones.
    QTest::newRow("utf-8 with a stray byte")
        << utf8.first(6) + "\xFF"_ba + utf8.sliced(6) << "text/html; charset=gbk"_ba
        << u"资源\uFFFD已被封禁"_s;
    // Each byte of the cut character becomes U+FFFD, as in the decoder's own
    // handling of bad bytes.
    QTest::newRow("utf-8 with a character cut at the end")
        << utf8 + u"名"_s.toUtf8().first(2) << QByteArray() << marker + u"\uFFFD\uFFFD"_s;
    // ED A0 80 would stand for U+D800, which UTF-8 does not allow, so each of its three bytes
    // becomes U+FFFD.
    QTest::newRow("a surrogate's bytes are broken UTF-8")
        << "\xED\xA0\x80"_ba + utf8 << QByteArray() << u"\uFFFD\uFFFD\uFFFD"_s + marker;
    // As many broken sequences as whole ones: the label decides.
    QTest::newRow("a tie goes to a latin-1 label")
        << "\xC3\xA9\xE9"_ba
        << "text/html; charset=iso-8859-1"_ba << u"Ã©é"_s;
    // The same bytes as in the row above: C3 A9 is one whole sequence and the lone E9 one broken,
    // so changing the label changes the text.
    QTest::newRow("a tie goes to a utf-8 label") << "\xC3\xA9\xE9"_ba
                                                 << "text/html; charset=utf-8"_ba << u"é\uFFFD"_s;
    QTest::newRow("a tie without a label is GB18030")
        << gbk.first(2) + u"é"_s.toUtf8() << QByteArray() << u"资"_s + asGb18030(u"é"_s.toUtf8());
    // The GBK text has an even number of bytes, so C3 A9 also reads as one GB18030 character in
    // its place.
    QTest::newRow("gbk under a utf-8 header with a few sequences that look like utf-8")
        << gbk + u"é"_s.toUtf8() + gbk << "text/html; charset=utf-8"_ba
        << marker + asGb18030(u"é"_s.toUtf8()) + marker;
}

void TestPageDecoding::decodesByTheFirstRuleThatKnowsTheEncoding() {
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, text);

    QCOMPARE(lookup::decodePage(body, contentType), text);
}

QTEST_GUILESS_MAIN(TestPageDecoding)
