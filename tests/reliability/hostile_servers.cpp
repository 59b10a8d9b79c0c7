// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "hostile_servers.h"

using namespace Qt::StringLiterals;
using fixtures::FixtureReply;

namespace hostile {

// Lists servers that answer badly or oddly, each row pairing a canned reply with the message a
// lookup should show for it. An empty message stands for a reply that must be accepted in spite of
// its form. A message ending in a star is a pattern for matches(), used where the rest of the
// wording varies, and timeoutFor() recognises the time-out pattern to choose a short wait. The
// page below is the body that most replies are built around.
const QByteArray namePage = "<span class=\"file-name\">报告.pdf</span>";
const QString timedOut = u"错误原因:请求超时：连续 300 毫秒没有收到服务器的任何数据（127.0.0.1:*"_s;

// Takes the expected message of a row, star included, not the text that was shown. Only the rows
// that must time out get 300, the figure their message names; the others get 10000, so that a slow
// run does not turn their error into a time-out.
int timeoutFor(const QString &message) {
    return message == timedOut ? 300 : 10000;
}

bool matches(const QString &shown, const QString &expected) {
    // The star stands for at least one character. With "abc*" the prefix is three characters long
    // and the shown text needs four, so "abcd" matches and "abc" does not. Without a star the
    // texts must be equal, and an empty expectation accepts only an empty text.
    if (expected.endsWith(u'*'))
        return shown.startsWith(expected.chopped(1)) && shown.size() >= expected.size();
    return shown == expected;
}

QList<Server> servers() {
    constexpr qint64 mebibyte = 1024 * 1024;
    // The padding puts the cut at 60 bytes after the complete name and long before the end of the
    // page. The rows cut there show that an incomplete page is an error even when the name has
    // already arrived.
    const QByteArray longPage = namePage + QByteArray(4000, ' ');
    const QString brokenChunks = u"错误原因:分块传输的数据格式有误（curl：*"_s;
    // The length is computed from the page, so the message stays right when namePage changes.
    const QString cutShort = u"错误原因:页面没传完，连接就被关闭或重置了（应有 "_s +
                             QString::number(longPage.size()) + u" 字节，只收到 60 字节）"_s;
    // The NUL in the last row needs the explicit length of 9: seven bytes of "/file/a", the NUL
    // and the "b". Built from the literal alone, the address would end before the NUL and be an
    // ordinary redirect.
    QList<Server> list = {
        {"accepted, no byte sent", FixtureReply::silent(), timedOut},
        {"headers, then silence", FixtureReply::headersThenSilence(), timedOut},
        {"closed mid-body", FixtureReply::truncated(longPage, 60), cutShort},
        // A reset reads as the end of the connection, after what came before it.
        {"reset mid-body", FixtureReply::reset(longPage, 60), cutShort},
        {"reset before the body", FixtureReply::reset(namePage, 0),
         u"错误原因:页面没传完，连接就被关闭或重置了（应有 "_s + QString::number(namePage.size()) +
             u" 字节，只收到 0 字节）"_s},
        {"gzip page", FixtureReply::gzipped(namePage), {}},
        {"gzip bomb of 1 GiB", FixtureReply::gzipBomb(1024 * mebibyte),
         u"错误原因:压缩的页面解压后超过原来的 40 倍，疑为压缩炸弹，已放弃读取"_s},
        {"corrupt gzip", FixtureReply::corruptGzip(), u"错误原因:压缩的页面已损坏，无法解压*"_s},
        {"truncated gzip", FixtureReply::truncatedGzip(namePage + QByteArray(2000, 'x')),
         u"错误原因:压缩的页面不完整：数据在压缩流结束之前就断了"_s},
        {"redirect loop", FixtureReply::redirect("/file/aB3x9"),
         u"错误原因:重定向超过 10 次，已放弃"_s},
        {"redirect to file:", FixtureReply::redirect("file:///etc/passwd"),
         u"错误原因:拒绝重定向到网页以外的地址（file:///etc/passwd）"_s},
        {"redirect to data:",
         FixtureReply::redirect("data:text/html," + namePage.toPercentEncoding()),
         u"错误原因:拒绝重定向到网页以外的地址（data:*"_s},
        // A redirect with no Location is a status like any other but 200,
        // and the name is never read from a page that is not a 200.
        {"redirect without Location", FixtureReply::status(302, namePage), u"Http错误代码:302"_s},
        // libcurl tells every broken chunk by one error, in its words.
        {"invalid chunk size", FixtureReply::invalidChunkSize(), brokenChunks},
        {"negative chunk size", FixtureReply::negativeChunkSize(), brokenChunks},
        {"overflowing chunk size", FixtureReply::oversizedChunkSize(), brokenChunks},
        {"chunked body without its end", FixtureReply::unfinishedChunks(namePage),
         u"错误原因:分块传输的页面没有最后一块，连接就被关闭了"_s},
        {"two conflicting Content-Length", FixtureReply::conflictingLengths(namePage),
         u"错误原因:服务器给出的页面长度无效（“"_s + QString::number(namePage.size()) + u", "_s +
             QString::number(namePage.size() + 7) + u"”）"_s},
        {"garbage status line", FixtureReply::garbageStatusLine(),
         u"错误原因:服务器的回答不是 HTTP（开头是“SPDY/”）"_s},
        // Many short header lines are a valid answer; a line of 1 MiB is past
        // libcurl's bound of 100 KiB a line.
        {"header line of 1 MiB", FixtureReply::longHeaderLine(namePage, mebibyte),
         u"错误原因:服务器回答的头部过大（一行超过 100 KiB，或共超过 300 KiB），已放弃读取"_s},
        {"10000 header lines", FixtureReply::manyHeaderLines(namePage, 10000), {}},
        {"Content-Length with a space before its colon",
         FixtureReply::raw("HTTP/1.1 200 OK\r\nContent-Length : 20\r\n\r\n" + namePage),
         {}},
        {"reset mid-body without a length", FixtureReply::resetUnframed(longPage, 60),
         u"错误原因:页面没传完，连接就被重置了（只收到 60 字节）"_s},
        {"404 in a coding not asked for",
         FixtureReply::status(404, namePage).withHeader("Content-Encoding", "br"),
         u"Http错误代码:404"_s},
        {"Location holding NUL", FixtureReply::redirect(QByteArray("/file/a\0b", 9)),
         u"错误原因:服务器回答的头部格式有误（curl：*"_s},
    };
    // All of these carry a page with a readable name, so a lookup that looked at the body before
    // the status would find one and fail the row. 301 comes without a Location, like the 302
    // above.
    for (const int status : {204, 301, 404, 500, 503})
        list.append({QByteArray::number(status) + " holding a name",
                     FixtureReply::status(status, namePage),
                     u"Http错误代码:"_s + QString::number(status)});
    return list;
}

} // namespace hostile
