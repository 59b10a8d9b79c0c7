// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/texts.h"

#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;
using platform::HttpFailure;
using platform::HttpFailureKind;
using platform::TlsIssue;

namespace lookup::texts {

namespace {

// Past this many characters without a space a run may break anywhere.
constexpr qsizetype longestUnbrokenRun = 40;
constexpr QChar breakOpportunity = QChar(0x200B); // ZERO WIDTH SPACE

// Lets every run of more than longestUnbrokenRun characters without a space
// break, so that a box wraps it.
QString breakable(const QString &text) {
    QString result;
    // Room for the input alone; the string grows further when break opportunities go in.
    result.reserve(text.size());
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        // A run of 100 letters gets a break before its 41st and its 81st. A break never goes in
        // front of a low surrogate, which would split a character; it then waits for the next one,
        // and that piece is 41 units long.
        if (run > longestUnbrokenRun && !c.isLowSurrogate()) {
            result += breakOpportunity;
            // The character about to be added opens the new piece, so it counts as its first.
            run = 1;
        }
        result += c;
    }
    return result;
}

} // namespace

// The empty case lets callers append a detail without testing for it: a failure that names no
// address just ends its sentence earlier.
QString inParentheses(const QString &detail) {
    return detail.isEmpty() ? QString() : u"（"_s + detail + u"）"_s;
}

// Cuts by lines first, then by characters, and adds break opportunities last. With 2 lines
// allowed, "a\nb\nc" has its second line end at index 3, so "a\nb" is kept and "…" follows.
// `lines` must be at least 1: at 0 the loop never runs, and `end` stays at -1, which means no cut
// by lines.
QString bounded(const QString &text, qsizetype lines, qsizetype characters) {
    QString normalized = text.trimmed();
    // The pair goes first; otherwise "\r\n" would become two line ends and use up two of the lines
    // allowed.
    normalized.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n');
    // The end of the last line shown.
    qsizetype end = -1;
    for (qsizetype line = 0; line < lines; ++line) {
        // Starting from -1 makes the first search begin at index 0. A result of -1 means the text
        // has no more lines than allowed.
        end = normalized.indexOf(u'\n', end + 1);
        if (end < 0)
            break;
    }
    qsizetype kept = end < 0 ? normalized.size() : end;
    // Counts UTF-16 units of the text itself. The break opportunities and the "…" come on top: 250
    // letters without a space, cut to 200, give 200 + 4 + 1 = 205 units.
    kept = std::min(kept, characters);
    // Never cut a pair of surrogates in two.
    if (kept > 0 && kept < normalized.size() && normalized.at(kept - 1).isHighSurrogate())
        --kept;
    // Trimmed again because the cut may fall just after a space or a line end, which would leave a
    // gap before the "…".
    QString shown = breakable(normalized.left(kept).trimmed());
    // Compared with the normalized text, not the original, so blanks trimmed off the ends don't
    // count as something left out.
    if (kept < normalized.size())
        shown += u'…';
    return shown;
}

// Only exact multiples get a larger unit, so no figure is rounded: 1536 stays in bytes, and 1 MiB
// plus 1 KiB reads "1025 KiB".
QString sizeText(qint64 bytes) {
    constexpr qint64 kibibyte = 1024;
    constexpr qint64 mebibyte = 1024 * kibibyte;
    // The larger unit is tried first, since 64 MiB is also a whole number of KiB and would read
    // "65536 KiB".
    if (bytes >= mebibyte && bytes % mebibyte == 0)
        return QString::number(bytes / mebibyte) + u" MiB"_s;
    if (bytes >= kibibyte && bytes % kibibyte == 0)
        return QString::number(bytes / kibibyte) + u" KiB"_s;
    return QString::number(bytes) + u" 字节"_s;
}

QString durationText(qint64 milliseconds) {
    // The lower bound keeps zero in milliseconds, though it divides evenly by 1000. 50000 reads
    // "50 秒" and 1500 reads "1500 毫秒".
    if (milliseconds >= 1000 && milliseconds % 1000 == 0)
        return QString::number(milliseconds / 1000) + u" 秒"_s;
    return QString::number(milliseconds) + u" 毫秒"_s;
}

namespace {

// Bytes from the server in quotes: printable ASCII kept, any other byte as
// \xNN, cut after 32 bytes.
QString quoted(QByteArrayView bytes) {
    constexpr qsizetype shown = 32;
    QString text = u"“"_s;
    // first() may not be asked for more bytes than there are, hence the minimum.
    for (const char c : bytes.first(std::min(bytes.size(), shown))) {
        // Bytes from 0x80 up fail this test whether char is signed (negative) or not (above 0x7e).
        // The cast to std::uint8_t below keeps a negative char from being printed as a negative
        // number: 0xE4 gives \xe4, and a line feed is padded to \x0a.
        if (c >= 0x20 && c < 0x7f)
            text += QLatin1Char(c);
        else
            text += u"\\x"_s + QString::number(std::uint8_t(c), 16).rightJustified(2, u'0');
    }
    if (bytes.size() > shown)
        text += u"…"_s;
    return text + u"”"_s;
}

// An address, perhaps from the server: its first 200 characters.
QString shortened(const QString &address) {
    return bounded(address, 1, 200);
}

QString tlsIssuesText(const QList<TlsIssue> &issues) {
    QStringList texts;
    for (const TlsIssue &issue : issues)
        texts.append(tlsIssueText(issue));
    // Without any issue listed, a value-initialized one supplies the sentence, so the caller's
    // text doesn't stop after its colon.
    if (texts.isEmpty())
        texts.append(tlsIssueText({}));
    return texts.join(u"；"_s);
}

// The library's own words, in parentheses after its name; nothing without them.
QString libraryWords(QStringView library, const QString &message) {
    return message.isEmpty() ? QString() : inParentheses(library + u"："_s + message);
}

QString curlWords(const HttpFailure &failure) {
    return libraryWords(u"curl", failure.libraryMessage);
}

// The server that a failure of the connection or of TLS names.
QString server(const HttpFailure &failure) {
    return inParentheses(failure.address);
}

QString bodyCutShortText(const HttpFailure &failure) {
    // Zero stands for a total that can't be told, so only the bytes received are given.
    if (failure.expected == 0)
        return u"页面没传完，连接就被重置了（只收到 "_s + QString::number(failure.received) +
               u" 字节）"_s;
    return u"页面没传完，连接就被关闭或重置了（应有 "_s + QString::number(failure.expected) +
           u" 字节，只收到 "_s + QString::number(failure.received) + u" 字节）"_s;
}

// The bytes received count whole lines of the head only, so none are shown.
QString headCutShortText(const HttpFailure &failure) {
    if (failure.received == 0)
        return u"服务器没有回答就关闭或重置了连接"_s;
    return u"服务器的回答头部没传完，连接就被关闭或重置了"_s;
}

} // namespace

QString statusMessage(int status) {
    return statusBox + QString::number(status);
}

QString failureMessage(const HttpFailure &failure) {
    return failureBox + failureReason(failure);
}

// Each case makes a whole sentence; the helpers for addresses and library words return nothing
// when there is no detail, so they are appended untested. The switch has no default, which lets a
// compiler warn about a kind without a case.
QString failureReason(const HttpFailure &failure) {
    switch (failure.kind) {
    // fetchPage returns on an abort before it asks for a message, so its box never shows this
    // sentence.
    case HttpFailureKind::Aborted:
        return u"请求已取消"_s;
    case HttpFailureKind::Busy:
        return u"上一个请求还没有结束，没有发出新的请求"_s;
    case HttpFailureKind::InvalidAddress:
        // The address goes through bounded(), which also lets a long one wrap in the box.
        return u"页面地址无效"_s + inParentheses(shortened(failure.address));
    case HttpFailureKind::UnsupportedAddress:
        return u"只能打开 http 和 https 网页，不支持这个地址"_s +
               inParentheses(shortened(failure.address));
    case HttpFailureKind::HostNotFound:
        return u"找不到服务器：域名无法解析"_s + server(failure);
    case HttpFailureKind::ConnectionRefused:
        return u"服务器拒绝连接"_s + server(failure);
    case HttpFailureKind::NetworkFailed:
        return u"网络出错：到不了服务器所在的网络，或连接中途断开"_s + server(failure);
    case HttpFailureKind::NoSocket:
        return u"本机无法建立网络连接（系统拒绝，或资源不足）"_s;
    case HttpFailureKind::ProxyNotFound:
        return u"找不到代理服务器：代理的域名无法解析"_s + server(failure);
    case HttpFailureKind::ProxyUnreachable:
        return u"无法连接代理服务器"_s + server(failure);
    case HttpFailureKind::ProxyRefusedTunnel:
        return u"代理服务器拒绝转发到网站的连接（代理回答 "_s +
               QString::number(failure.proxyStatus) + u"）"_s + server(failure);
    case HttpFailureKind::ProxyFailed:
        return u"代理服务器出错，无法连接"_s + curlWords(failure) + server(failure);
    // The unit of `limit` depends on the kind: milliseconds here, bytes for the two size limits, a
    // ratio for DecompressionBomb and a count for TooManyRedirects. Format it to suit the case.
    case HttpFailureKind::TimedOut:
        // The client's bound is on silence: it waits as long as data keeps coming.
        return u"请求超时：连续 "_s + durationText(failure.limit) + u"没有收到服务器的任何数据"_s +
               server(failure);
    case HttpFailureKind::TlsHandshakeFailed:
        return u"无法与服务器建立安全连接：TLS 握手失败"_s + server(failure);
    case HttpFailureKind::TlsCertificate:
        return u"无法与服务器建立安全连接："_s + tlsIssuesText(failure.tlsIssues) + server(failure);
    case HttpFailureKind::TlsUnavailable:
        return u"本机的 TLS 库出错，无法建立安全连接"_s + server(failure);
    case HttpFailureKind::SocketFailed:
        return u"网络连接出错"_s + curlWords(failure) + server(failure);
    case HttpFailureKind::TooLarge:
        return u"页面超过 "_s + sizeText(failure.limit) + u"，已放弃读取"_s;
    case HttpFailureKind::HeadTooLarge:
        // The bound on a line is libcurl's on every build.
        return u"服务器回答的头部过大（一行超过 100 KiB，或共超过 "_s + sizeText(failure.limit) +
               u"），已放弃读取"_s;
    case HttpFailureKind::NotHttp:
        // The server's own first bytes are preferred; curl's words stand in only when there are
        // none to quote.
        if (failure.excerpt.isEmpty())
            return u"服务器的回答不是 HTTP"_s + curlWords(failure);
        return u"服务器的回答不是 HTTP（开头是"_s + quoted(failure.excerpt) + u"）"_s;
    case HttpFailureKind::MalformedHead:
        return u"服务器回答的头部格式有误"_s + curlWords(failure);
    case HttpFailureKind::HeadCutShort:
        return headCutShortText(failure);
    case HttpFailureKind::InvalidContentLength:
        // quoted() returns its quotation marks even for no bytes, so the parentheses always appear
        // here, unlike those around an empty address.
        return u"服务器给出的页面长度无效"_s + inParentheses(quoted(failure.excerpt));
    case HttpFailureKind::BodyCutShort:
        return bodyCutShortText(failure);
    case HttpFailureKind::BrokenChunks:
        return u"分块传输的数据格式有误"_s + curlWords(failure);
    case HttpFailureKind::UnfinishedChunks:
        return u"分块传输的页面没有最后一块，连接就被关闭了"_s;
    case HttpFailureKind::UnsupportedContentCoding:
        return u"不支持页面的内容编码"_s + inParentheses(quoted(failure.excerpt));
    case HttpFailureKind::UnsupportedTransferCoding:
        return u"不支持页面的传输编码"_s + inParentheses(quoted(failure.excerpt));
    case HttpFailureKind::CompressedBodyCutShort:
        return u"压缩的页面不完整：数据在压缩流结束之前就断了"_s;
    case HttpFailureKind::CorruptCompressedBody:
        // This message is labelled as zlib's, so curlWords() would name the wrong library.
        return u"压缩的页面已损坏，无法解压"_s + libraryWords(u"zlib", failure.libraryMessage);
    case HttpFailureKind::DecompressionBomb:
        return u"压缩的页面解压后超过原来的 "_s + QString::number(failure.limit) +
               u" 倍，疑为压缩炸弹，已放弃读取"_s;
    case HttpFailureKind::OutOfMemory:
        // Memory may run out anywhere in the read, not only while inflating.
        return u"内存不足，无法读取页面"_s;
    case HttpFailureKind::TooManyRedirects:
        return u"重定向超过 "_s + QString::number(failure.limit) + u" 次，已放弃"_s;
    case HttpFailureKind::RefusedRedirect:
        return u"拒绝重定向到网页以外的地址"_s + inParentheses(shortened(failure.address));
    case HttpFailureKind::InsecureRedirect:
        return u"拒绝从加密的 https 重定向到不加密的 http"_s +
               inParentheses(shortened(failure.address));
    }
    // Reached only by a value that no case above lists; the user still gets a sentence.
    return u"请求失败"_s;
}

} // namespace lookup::texts
