// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection_text.h"

#include <QStringDecoder>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::SelectionTextBuilder;
using platform::TextEncoding;

// Checks the steps that turn a selection into text: which targets to ask for and in what order,
// which encoding an answer's type and format give, and how bytes arriving in pieces become one
// string. Everything runs on plain numbers and byte arrays, so no display or clipboard is needed.
// Each data function fills the rows for the test it is named after, and the pieces test holds
// SelectionTextBuilder against one QStringDecoder call over the whole input.
Q_DECLARE_METATYPE(std::optional<platform::TextEncoding>)

namespace {

using Atoms = QList<std::uint32_t>;

// UTF8_STRING, text/plain;charset=utf-8, STRING and text/plain on a display.
constexpr platform::TextTargetAtoms textAtoms{301, 302, 31, 303};
// None of these may count as text. X predefines 4 for ATOM, as it does 31 for STRING; the other
// numbers only have to differ from each other and from textAtoms.
constexpr std::uint32_t atomType = 4, targetsAtom = 300, uriListAtom = 310, pngAtom = 311;

// What the bytes make as one piece, decoded as the builder decodes them.
QString wholeText(const QByteArray &bytes, TextEncoding encoding) {
    // Stateless makes the decoder treat the input as complete, so a sequence cut off at the end is
    // replaced at once instead of being held back for a next call. ConvertInitialBom keeps a
    // leading byte-order mark as U+FEFF, which Qt would otherwise strip.
    QStringDecoder decoder(
        encoding == TextEncoding::Utf8 ? QStringConverter::Utf8 : QStringConverter::Latin1,
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

QString builtOf(const QList<QByteArray> &pieces, TextEncoding encoding) {
    // The bound of 1,048,576 bytes is far above every row here, so a refused piece is an error and
    // shows up as a text that no row expects.
    SelectionTextBuilder builder(encoding, 1 << 20);
    for (const QByteArray &piece : pieces) {
        if (!builder.append(piece))
            return u"(too large)"_s;
    }
    return builder.take();
}

} // namespace

class TestSelectionText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void textTargetsComeBestFirst_data();
    void textTargetsComeBestFirst();
    void theAnswersTypeDecidesTheDecoding_data();
    void theAnswersTypeDecidesTheDecoding();
    void piecesCutAnywhereMakeTheWholeText_data();
    void piecesCutAnywhereMakeTheWholeText();
    void moreThanTheBoundIsDropped();
};

void TestSelectionText::textTargetsComeBestFirst_data() {
    QTest::addColumn<Atoms>("offered");
    QTest::addColumn<Atoms>("chosen");

    // The result follows the order of textAtoms, not that of the offer: 301 moves from last to
    // first, 302 is left out because it was not offered, and 300 because it is no text.
    QTest::newRow("UTF8_STRING before the others")
        << Atoms{targetsAtom, 31, 303, 301} << Atoms{301, 31, 303};
    QTest::newRow("UTF-8 text/plain before STRING") << Atoms{31, 302} << Atoms{302, 31};
    QTest::newRow("files only") << Atoms{targetsAtom, uriListAtom} << Atoms{};
    QTest::newRow("picture only") << Atoms{targetsAtom, pngAtom, atomType} << Atoms{};
    QTest::newRow("a target listed twice is asked once") << Atoms{31, 31, 31} << Atoms{31};
}

void TestSelectionText::textTargetsComeBestFirst() {
    QFETCH(Atoms, offered);
    QFETCH(Atoms, chosen);
    QCOMPARE(platform::textTargetsAmong(offered, textAtoms), chosen);
}

void TestSelectionText::theAnswersTypeDecidesTheDecoding_data() {
    QTest::addColumn<std::uint32_t>("type");
    QTest::addColumn<int>("format");
    QTest::addColumn<std::optional<TextEncoding>>("encoding");

    const std::optional<TextEncoding> none;
    QTest::newRow("UTF8_STRING") << textAtoms[0] << 8 << std::optional(TextEncoding::Utf8);
    QTest::newRow("UTF-8 text/plain") << textAtoms[1] << 8 << std::optional(TextEncoding::Utf8);
    QTest::newRow("STRING is Latin-1") << textAtoms[2] << 8 << std::optional(TextEncoding::Latin1);
    QTest::newRow("plain text/plain is UTF-8")
        << textAtoms[3] << 8 << std::optional(TextEncoding::Utf8);
    QTest::newRow("atoms are no text") << atomType << 32 << none;
    QTest::newRow("a picture is no text") << pngAtom << 8 << none;
    // The type alone is not enough: the same atom that gives Utf8 with format 8 gives no encoding
    // with 16.
    QTest::newRow("UTF8_STRING in 16-bit units") << textAtoms[0] << 16 << none;
    QTest::newRow("STRING in 32-bit units") << textAtoms[2] << 32 << none;
}

void TestSelectionText::theAnswersTypeDecidesTheDecoding() {
    QFETCH(std::uint32_t, type);
    QFETCH(int, format);
    QFETCH(std::optional<TextEncoding>, encoding);
    QCOMPARE(platform::textEncodingOf(type, format, textAtoms), encoding);
}

void TestSelectionText::piecesCutAnywhereMakeTheWholeText_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("encoding");
    QTest::addColumn<QString>("text");

    const int utf8 = int(TextEncoding::Utf8);
    QTest::newRow("Chinese, a four-byte character and a line break")
        << u"分享 abcdefgh，谢谢\r\n𠮷 ☃"_s.toUtf8() << utf8 << u"分享 abcdefgh，谢谢\r\n𠮷 ☃"_s;
    QTest::newRow("a byte-order mark is kept")
        << "\xEF\xBB\xBF"_ba + u"中"_s.toUtf8() << utf8 << u"\uFEFF中"_s;
    // Three kinds of damage in one row: ff can never occur in UTF-8, e4 b8 is a three-byte
    // sequence broken off by a space, and c3 is a lead byte with nothing after it.
    QTest::newRow("broken sequences keep the rest")
        << "ab\xff"_ba + u"中"_s.toUtf8() + "\xe4\xb8 \xc3"_ba << utf8
        << wholeText("ab\xff"_ba + u"中"_s.toUtf8() + "\xe4\xb8 \xc3"_ba, TextEncoding::Utf8);
    QTest::newRow("a sequence cut off at the end")
        << "a\xf0\x9f\x98"_ba << utf8 << wholeText("a\xf0\x9f\x98"_ba, TextEncoding::Utf8);
    QTest::newRow("continuation bytes out of place")
        << "\x80\x80x\xbf\xe4\xb8\xad\x80"_ba << utf8
        << wholeText("\x80\x80x\xbf\xe4\xb8\xad\x80"_ba, TextEncoding::Utf8);
    // c0 af and e0 80 af are overlong forms of a slash, ed a0 80 encodes the surrogate U+D800, and
    // f4 90 80 80 lies just past U+10FFFF. The z at the end shows that decoding recovers.
    QTest::newRow("overlong and surrogate forms")
        << "\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80z"_ba << utf8
        << wholeText("\xc0\xaf\xe0\x80\xaf\xed\xa0\x80\xf4\x90\x80\x80z"_ba, TextEncoding::Utf8);
    QTest::newRow("Latin-1") << "caf\xe9 \xa0\xff"_ba << int(TextEncoding::Latin1)
                             << u"café \u00A0ÿ"_s;
}

// Every cut into two pieces, and one byte a piece, give the text of the whole.
void TestSelectionText::piecesCutAnywhereMakeTheWholeText() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, encoding);
    QFETCH(QString, text);
    const auto how = TextEncoding(encoding);

    // For rows whose text comes from wholeText() this holds by itself; for those written out by
    // hand it confirms that the reference decoder gives the intended text.
    QCOMPARE(wholeText(bytes, how), text);
    QCOMPARE(builtOf({bytes}, how), text);
    // Both ends are included, so an empty first piece and an empty last piece are tried too. For
    // the four bytes of "a\xf0\x9f\x98" that makes five cuts.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut)
        QCOMPARE(builtOf({bytes.first(cut), bytes.sliced(cut)}, how), text);
    QList<QByteArray> bytewise;
    for (const char byte : bytes)
        bytewise.append(QByteArray(1, byte));
    QCOMPARE(builtOf(bytewise, how), text);
}

void TestSelectionText::moreThanTheBoundIsDropped() {
    SelectionTextBuilder exact(TextEncoding::Utf8, 10);
    QVERIFY(exact.append("abcdef"));
    QVERIFY(exact.append("ghij"));
    QCOMPARE(exact.bytes(), 10);
    QCOMPARE(exact.take(), u"abcdefghij"_s);

    // 6 + 5 bytes is one more than the bound of 10. The refusal also discards the six bytes
    // already accepted, so no shortened text can be taken for the whole.
    SelectionTextBuilder over(TextEncoding::Utf8, 10);
    QVERIFY(over.append("abcdef"));
    QVERIFY(!over.append("ghijk"));
    QCOMPARE(over.take(), QString());

    // A size announced far too large reserves room only.
    SelectionTextBuilder announced(TextEncoding::Latin1, 10, 1'000'000);
    QVERIFY(announced.append("abc"));
    QCOMPARE(announced.take(), u"abc"_s);
}

QTEST_GUILESS_MAIN(TestSelectionText)
#include "tst_selection_text.moc"
