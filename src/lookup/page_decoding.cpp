// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/page_decoding.h"

#include <QByteArray>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace lookup {

namespace {

// How far into the page a charset declaration counts, as in browsers.
constexpr qsizetype declarationWindow = 1024;
// The body is decoded in one call, so a character cut off at its end is
// replaced like any other bad byte instead of waiting for more.
constexpr QStringConverter::Flags wholeBody = QStringConverter::Flag::Stateless;

bool isGbkLabel(QByteArrayView label) {
    static constexpr std::array<QByteArrayView, 10> labels = {
        "chinese",    "csgb2312", "csiso58gb231280", "gb2312", "gb_2312",
        "gb_2312-80", "gbk",      "iso-ir-58",       "x-gbk",  "gb18030"};
    for (QByteArrayView known : labels) {
        if (label.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

bool isUtf8Label(QByteArrayView label) {
    return label.compare("utf-8", Qt::CaseInsensitive) == 0 ||
           label.compare("utf8", Qt::CaseInsensitive) == 0;
}

// A decoder for a charset label; not valid when no decoder knows the label.
QStringDecoder decoderFor(QByteArrayView label) {
    // Pages labelled GBK or GB2312 use GB18030's characters in practice, and
    // GB18030 reads both.
    if (isGbkLabel(label))
        return QStringDecoder("GB18030", wholeBody);
    if (label.isEmpty())
        return QStringDecoder();
    return QStringDecoder(label.toByteArray().constData(), wholeBody);
}

bool isLabelCharacter(char c) {
    return c != '"' && c != '\'' && c != ';' && c != '>' && c != ' ' && c != '\t' && c != '\r' &&
           c != '\n' && c != '/';
}

qsizetype skipSpaces(QByteArrayView text, qsizetype at) {
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    return at;
}

// The label after the first "charset=" in `text` (spaces and quotes allowed).
std::optional<QByteArray> charsetParameter(QByteArrayView text) {
    const QByteArray lower = text.toByteArray().toLower();
    for (qsizetype at = lower.indexOf("charset"); at >= 0; at = lower.indexOf("charset", at + 1)) {
        qsizetype value = skipSpaces(text, at + 7);
        if (value >= text.size() || text[value] != '=')
            continue;
        value = skipSpaces(text, value + 1);
        if (value < text.size() && (text[value] == '"' || text[value] == '\''))
            ++value;
        qsizetype end = value;
        while (end < text.size() && isLabelCharacter(text[end]))
            ++end;
        if (end > value)
            return text.sliced(value, end - value).toByteArray();
    }
    return std::nullopt;
}

// What the bytes themselves say about UTF-8: whether its multi-byte sequences
// outnumber the bytes that break them, or the other way round.
enum class Utf8Evidence { Utf8, NotUtf8, Undecided };

// The length of a UTF-8 sequence from its first byte; 0 for a byte that
// starts none (a continuation byte, an overlong lead, or beyond U+10FFFF).
qsizetype sequenceLength(std::uint8_t lead) {
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

// Whether `next` can stand at `index` (from 1) of a sequence led by `lead`:
// the second byte's range rules out overlong forms, surrogates and code
// points past U+10FFFF.
bool continues(std::uint8_t lead, qsizetype index, std::uint8_t next) {
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xbf;
    if (index == 1) {
        if (lead == 0xe0)
            low = 0xa0;
        else if (lead == 0xed)
            high = 0x9f;
        else if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f;
    }
    return next >= low && next <= high;
}

// Counts the well-formed multi-byte sequences against the ill-formed ones
// (each maximal broken run, as a decoder would replace it). GBK text is
// mostly ill-formed as UTF-8, and UTF-8 text with a stray or cut byte
// mostly well-formed; a tie leaves it to the label.
Utf8Evidence utf8Evidence(QByteArrayView body) {
    qsizetype wellFormed = 0;
    qsizetype broken = 0;
    for (qsizetype at = 0; at < body.size();) {
        const auto lead = std::uint8_t(body[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const qsizetype length = sequenceLength(lead);
        qsizetype matched = 1;
        while (matched < length && at + matched < body.size() &&
               continues(lead, matched, std::uint8_t(body[at + matched])))
            ++matched;
        if (length > 0 && matched == length)
            ++wellFormed;
        else
            ++broken;
        at += matched;
    }
    if (wellFormed > broken)
        return Utf8Evidence::Utf8;
    return broken > wellFormed ? Utf8Evidence::NotUtf8 : Utf8Evidence::Undecided;
}

// A decoder for a label, unless the bytes contradict it. Servers label GBK
// pages UTF-8 by mistake; decoding them as UTF-8 would lose every Chinese
// character, markers included, so that label gives way to bytes that are
// mostly not UTF-8.
QStringDecoder labelDecoder(QByteArrayView label, Utf8Evidence evidence) {
    if (isUtf8Label(label) && evidence == Utf8Evidence::NotUtf8)
        return QStringDecoder();
    return decoderFor(label);
}

QStringDecoder headerDecoder(QByteArrayView contentType, Utf8Evidence evidence) {
    const auto label = charsetParameter(contentType);
    return label ? labelDecoder(*label, evidence) : QStringDecoder();
}

// The first known charset of a <meta> tag (charset or http-equiv content) in
// the page's opening bytes.
QStringDecoder declaredDecoder(QByteArrayView body, Utf8Evidence evidence) {
    const QByteArrayView window = body.first(std::min(body.size(), declarationWindow));
    const QByteArray lower = window.toByteArray().toLower();
    for (qsizetype tag = lower.indexOf("<meta"); tag >= 0; tag = lower.indexOf("<meta", tag + 1)) {
        const qsizetype close = lower.indexOf('>', tag);
        const qsizetype end = close < 0 ? lower.size() : close;
        const auto label = charsetParameter(window.sliced(tag, end - tag));
        if (!label)
            continue;
        // A page that can declare its charset in ASCII is not UTF-16.
        const bool utf16 = label->toLower().startsWith("utf-16");
        QStringDecoder decoder = labelDecoder(utf16 ? QByteArrayView("utf-8") : *label, evidence);
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder();
}

QStringDecoder pageDecoder(QByteArrayView body, QByteArrayView contentType) {
    if (const auto bom = QStringConverter::encodingForData(body))
        return QStringDecoder(*bom, wholeBody);
    // Bytes that are mostly UTF-8 are UTF-8, whatever a label says: servers
    // send UTF-8 pages labelled GBK or Latin-1, and a stray or cut byte must
    // not turn a whole page into another encoding.
    const Utf8Evidence evidence = utf8Evidence(body);
    if (evidence == Utf8Evidence::Utf8)
        return QStringDecoder(QStringConverter::Utf8, wholeBody);
    if (QStringDecoder decoder = headerDecoder(contentType, evidence); decoder.isValid())
        return decoder;
    if (QStringDecoder decoder = declaredDecoder(body, evidence); decoder.isValid())
        return decoder;
    if (body.isValidUtf8())
        return QStringDecoder(QStringConverter::Utf8, wholeBody);
    if (QStringDecoder decoder("GB18030", wholeBody); decoder.isValid())
        return decoder;
    return QStringDecoder(QStringConverter::Utf8, wholeBody);
}

} // namespace

QString decodePage(QByteArrayView body, QByteArrayView contentType) {
    // One decoder for the whole body, so that no multi-byte character is split.
    QStringDecoder decoder = pageDecoder(body, contentType);
    return decoder.decode(body);
}

} // namespace lookup
