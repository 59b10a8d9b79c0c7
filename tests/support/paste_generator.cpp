// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "paste_generator.h"

#include "platform/utf8_size.h"

#include <array>
#include <cstdint>
#include <random>

using namespace Qt::StringLiterals;

namespace pastegen {
namespace {

// Builds reproducible test text from a seeded random engine. For a paste, Generator keeps adding
// random pieces of prose, addresses or codes until the UTF-8 count reaches the size asked for;
// each piece goes through append(), which keeps text and count in step. Codes are listed in the
// result as they are written. generateParagraph() reworks such a paste, while
// generateUnbrokenLine() and generateDistinctCodes() use engines of their own.
const std::array chineseText = {u"今天在论坛上看到有人分享了一批资料"_s,
                                u"下载速度还可以"_s,
                                u"大家记得及时保存"_s,
                                u"链接失效请留言"_s,
                                u"这些文件都是我整理过的"_s,
                                u"如果打不开可以换个浏览器试试"_s,
                                u"感谢楼主的无私分享"_s,
                                u"有需要的朋友自取"_s,
                                u"压缩包的解压密码在下面"_s,
                                u"第二部分明天再发"_s,
                                u"文件比较大，建议晚上下载"_s,
                                u"顶一下，希望多多更新"_s};

const std::array englishWords = {
    u"the"_s,       u"files"_s,     u"are"_s,        u"shared"_s,  u"here"_s,     u"please"_s,
    u"download"_s,  u"before"_s,    u"they"_s,       u"expire"_s,  u"thanks"_s,   u"for"_s,
    u"uploading"_s, u"backup"_s,    u"collection"_s, u"episode"_s, u"complete"_s, u"archive"_s,
    u"Music"_s,     u"Video"_s,     u"and"_s,        u"of"_s,      u"new"_s,      u"link"_s,
    u"mirror"_s,    u"available"_s, u"October"_s,    u"edition"_s, u"password"_s, u"is"_s};

const std::array postalAddresses = {u"北京市海淀区中关村大街27号"_s,
                                    u"上海市浦东新区世纪大道100号"_s,
                                    u"广州市天河区体育西路191号"_s, u"深圳市南山区科技园南区"_s};

// Each lead ends, and each trail begins, with a non-word character, so a code set between them
// touches no letter or digit, even next to another code.
const std::array codeLeads = {u" "_s, u"\r\n"_s, u"："_s, u"，"_s, u"("_s, u"/file/"_s, u"、"_s};
const std::array codeTrails = {u" "_s, u"\r\n"_s, u"，"_s, u")"_s, u"。"_s, u"\n"_s, u" "_s};

// The `index`th of `span` numbers in a scrambled order: the factor is prime and
// does not divide `span`, so different indexes give different numbers.
std::uint64_t scrambled(std::uint64_t index, std::uint64_t span) {
    // The product must not wrap in 64 bits, which holds for indexes up to about 6.9 billion. With
    // span 4294967296, index 1 gives 2654435761 and index 2 gives 1013904226.
    return (index * 2'654'435'761u) % span;
}

QString digitsOf(std::uint64_t number, int base, int length) {
    return QString::number(number, base).rightJustified(length, u'0');
}

class Generator {
public:
    Generator(quint32 seed, double repeatShare)
        : m_random(seed)
        , m_repeatShare(repeatShare) {}

    Paste run(qsizetype utf8Bytes) {
        m_paste.text.reserve(utf8Bytes / 2);
        // The size is checked between pieces, so the last one is written whole and may overshoot;
        // size 0 gives an empty paste.
        while (m_bytes < utf8Bytes)
            appendPiece();
        // The text is moved out and m_bytes keeps its total, so a Generator serves for one run
        // only.
        return std::move(m_paste);
    }

private:
    // `bound` must be at least 1. The standard fixes the engine's numbers but not the
    // distribution's, so another standard library may give other text for the same seed.
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(m_random); }
    bool chance(double share) { return std::uniform_real_distribution<double>()(m_random) < share; }
    template<typename List> const QString &pick(const List &list) {
        return list[below(int(list.size()))];
    }

    void append(const QString &text) {
        m_paste.text += text;
        m_bytes += platform::utf8Size(text);
    }

    void appendPiece() {
        // Rolls 0-2 give Chinese, 3-4 English, 5 an address and 6-9 codes, so about four pieces in
        // ten carry codes.
        switch (below(10)) {
        case 0:
        case 1:
        case 2:
            appendChinese();
            break;
        case 3:
        case 4:
            appendEnglish();
            break;
        case 5:
            appendAddress();
            break;
        default:
            appendCodes();
            break;
        }
    }

    void appendChinese() {
        for (int i = 0, n = 1 + below(4); i < n; ++i)
            append(pick(chineseText) + (i + 1 < n ? u"，"_s : u"。"_s));
        append(chance(0.9) ? u"\r\n"_s : u"\n"_s);
    }

    void appendEnglish() {
        for (int i = 0, n = 5 + below(12); i < n; ++i)
            append((i == 0 ? QString() : u" "_s) + pick(englishWords));
        append(chance(0.5) ? u".\r\n"_s : u", "_s);
    }

    void appendAddress() {
        if (chance(0.5)) {
            append(u"地址："_s + pick(postalAddresses) + u"\r\n"_s);
            return;
        }
        append(u"http://share.example.com/folder/f"_s + hex(10) + u" 备用 mail@example.com\r\n"_s);
    }

    // A few codes in a row, each between non-word characters.
    void appendCodes() {
        for (int i = 0, n = 1 + below(4); i < n; ++i) {
            append(pick(codeLeads));
            const bool ae = chance(0.6);
            // The result lists every code written here, repeats included; m_aeSeen and m_tfSeen
            // grow only when nextCode() makes a new one.
            const QString code = ae ? nextCode(m_aeSeen, true) : nextCode(m_tfSeen, false);
            (ae ? m_paste.aeCodes : m_paste.tfCodes).append(code);
            append(code + pick(codeTrails));
        }
    }

    QString nextCode(QStringList &seen, bool ae) {
        if (!seen.isEmpty() && chance(m_repeatShare))
            return seen[below(int(seen.size()))];
        seen.append(ae ? aeCode() : tfCode());
        return seen.last();
    }

    QString aeCode() {
        static const QString tail = u"abcdefghijklmnopqrstuvwxyz0123456789"_s;
        QString code(1, QChar(u'a' + below(5)));
        // The first letter and 7 or 6 more make 8 or 7 characters, too few to hold a t/f code,
        // which has at least 9.
        for (int i = 0, n = chance(0.8) ? 7 : 6; i < n; ++i)
            code += tail[below(int(tail.size()))];
        return code;
    }

    QString tfCode() {
        return QString(1, chance(0.5) ? u't' : u'f') + QChar(u'0' + below(10)) +
               hex(chance(0.8) ? 8 : 7);
    }

    QString hex(int length) {
        static const QString digits = u"0123456789abcdef"_s;
        QString text;
        for (int i = 0; i < length; ++i)
            text += digits[below(16)];
        return text;
    }

    std::mt19937 m_random;
    double m_repeatShare = 0.3;
    Paste m_paste;
    qsizetype m_bytes = 0;
    QStringList m_aeSeen;
    QStringList m_tfSeen;
};

} // namespace

Paste generatePaste(qsizetype utf8Bytes, quint32 seed, double repeatShare) {
    return Generator(seed, repeatShare).run(utf8Bytes);
}

Paste generateParagraph(qsizetype utf8Bytes, quint32 seed) {
    Paste paste = generatePaste(utf8Bytes, seed);
    // CR LF must go first: replacing LF first would leave a stray CR before the space.
    paste.text.replace(u"\r\n"_s, u" "_s).replace(u'\n', u' ');
    return paste;
}

QString generateUnbrokenLine(qsizetype utf8Bytes, quint32 seed) {
    static const QString alphabet = u"abcdefghijklmnopqrstuvwxyz0123456789"_s;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, int(alphabet.size()) - 1);
    // Holds abcdefgh, then t1abcdef01: 18 characters that are there even when fewer are asked for.
    // All is ASCII, so size() equals the byte count.
    QString line = u"abcdefght1abcdef01"_s;
    line.reserve(utf8Bytes);
    while (line.size() < utf8Bytes)
        line += alphabet[pick(random)];
    return line;
}

QString generateDistinctCodes(qsizetype count, quint32 seed) {
    std::mt19937 random(seed);
    std::bernoulli_distribution isAe(0.6);
    QString text;
    text.reserve(count * 12);
    for (qsizetype i = 0; i < count; ++i) {
        // Both kinds take their number from the same index, so none comes twice within a kind, and
        // the first letter keeps the kinds apart. The spans are 36^7 and 16^8, so each number fits
        // its digits. Index 1 gives b17wdrqp or t19e3779b1.
        if (isAe(random))
            text += QChar(char16_t(u'a' + i % 5)) + digitsOf(scrambled(i, 78'364'164'096u), 36, 7);
        else
            text += QChar(i % 2 ? u't' : u'f') + QChar(char16_t(u'0' + i % 10)) +
                    digitsOf(scrambled(i, 4'294'967'296u), 16, 8);
        text += u"\r\n"_s;
    }
    return text;
}

} // namespace pastegen
