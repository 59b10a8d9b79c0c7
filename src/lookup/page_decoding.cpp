#include "lookup/page_decoding.h"

#include <QByteArray>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace lookup {

namespace {

// How far into the page a charset declaration counts, as in browsers.
constexpr qsizetype declarationWindow = 1024;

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
        return QStringDecoder("GB18030");
    if (label.isEmpty())
        return QStringDecoder();
    return QStringDecoder(label.toByteArray().constData());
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

// A decoder for a label that the body's bytes can be in. Servers label GBK
// pages UTF-8 by mistake; decoding them as UTF-8 would lose every Chinese
// character, markers included, so that label only holds for valid UTF-8.
QStringDecoder labelDecoder(QByteArrayView label, QByteArrayView body) {
    if (isUtf8Label(label) && !body.isValidUtf8())
        return QStringDecoder();
    return decoderFor(label);
}

QStringDecoder headerDecoder(QByteArrayView contentType, QByteArrayView body) {
    const auto label = charsetParameter(contentType);
    return label ? labelDecoder(*label, body) : QStringDecoder();
}

// The first known charset of a <meta> tag (charset or http-equiv content) in
// the page's opening bytes.
QStringDecoder declaredDecoder(QByteArrayView body) {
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
        QStringDecoder decoder = labelDecoder(utf16 ? QByteArrayView("utf-8") : *label, body);
        if (decoder.isValid())
            return decoder;
    }
    return QStringDecoder();
}

QStringDecoder pageDecoder(QByteArrayView body, QByteArrayView contentType) {
    if (const auto bom = QStringConverter::encodingForData(body))
        return QStringDecoder(*bom);
    if (QStringDecoder decoder = headerDecoder(contentType, body); decoder.isValid())
        return decoder;
    if (QStringDecoder decoder = declaredDecoder(body); decoder.isValid())
        return decoder;
    if (body.isValidUtf8())
        return QStringDecoder(QStringConverter::Utf8);
    if (QStringDecoder decoder("GB18030"); decoder.isValid())
        return decoder;
    return QStringDecoder(QStringConverter::Utf8);
}

} // namespace

QString decodePage(QByteArrayView body, QByteArrayView contentType) {
    // One decoder for the whole body: it keeps state across multi-byte characters.
    QStringDecoder decoder = pageDecoder(body, contentType);
    return decoder.decode(body);
}

} // namespace lookup
