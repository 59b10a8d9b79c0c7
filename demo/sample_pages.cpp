// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The demo's stand-in for the file-sharing service: the test fixture server on
// 127.0.0.1, serving one sample file page per code of the sample post. It
// prints its root address first, then one line per request it answers.
//
//   pindrel_demo_pages                    serves the pages
//   pindrel_demo_pages --describe ROOT POST
//                                         says in English what the window shows
//                                         for POST with the pages served at ROOT

#include "filtering/findcodes.h"
#include "fixtures/http_fixture_server.h"
#include "lookup/file_name_lookup.h"
#include "lookup/texts.h"
#include "parent_watch.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

QByteArray filePage(const QByteArray &name, const QByteArray &charset) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"" + charset + "\"><title>" + name +
           "</title></head>\n<body><div class=\"file-info\"><span class=\"file-name\">" + name +
           "</span> <span class=\"file-size\">12.6 MB</span></div></body></html>\n";
}

QByteArray noticePage(const QByteArray &notice) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>提示</title></head>\n"
           "<body><div class=\"notice\">" +
           notice + "</div></body></html>\n";
}

/// One code's page, and what Add makes of it: the file's name, or the reason
/// its failure line gives, with that reason in English.
struct SamplePage {
    QString code;
    fixtures::FixtureReply reply;
    QString name;
    QStringView reason;
    const char *english = nullptr;
};

std::vector<SamplePage> samplePages() {
    // "旅行照片合集.rar" in GBK, announced by the header and the page alike.
    const QByteArray gbkName("\xc2\xc3\xd0\xd0\xd5\xd5\xc6\xac\xba\xcf\xbc\xaf.rar");
    namespace texts = lookup::texts;
    using fixtures::FixtureReply;
    return {
        {u"a1b2c3d"_s,
         FixtureReply::page(filePage("2026年春季课程讲义.pdf", "utf-8")),
         u"2026年春季课程讲义.pdf"_s,
         {}},
        {u"e5m8n2p"_s,
         FixtureReply::page(filePage("demo-video 1080p.mp4", "utf-8")),
         u"demo-video 1080p.mp4"_s,
         {}},
        {u"b7x9k2mq"_s,
         FixtureReply::page(filePage(gbkName, "gbk"), "text/html; charset=GBK"),
         u"旅行照片合集.rar"_s,
         {}},
        {u"t1a2b3c4d"_s,
         FixtureReply::page(noticePage("资源已被封禁")),
         {},
         texts::banned,
         "the share is banned"},
        {u"f3c0ffee1"_s,
         FixtureReply::page(noticePage("分享已到期")),
         {},
         texts::expired,
         "the share has expired"},
        {u"t9deadbeef"_s,
         FixtureReply::page(noticePage("文件拥有者未分享该文件")),
         {},
         texts::notShared,
         "the owner does not share the file"},
    };
    // Every other path, such as the English word that looks like a code, is a 404.
}

const SamplePage *pageOf(const std::vector<SamplePage> &pages, const QString &code) {
    for (const SamplePage &page : pages)
        if (page.code == code)
            return &page;
    return nullptr;
}

/// The code list that Filter makes of `post`, by the same procedures.
QStringList codesOf(const QString &post) {
    const QString padded = u' ' + post + u' ';
    const QString list = filtering::findcodes::uniqcodes(
        filtering::findcodes::getcodes_ae(padded).value_or(QString()) +
        filtering::findcodes::getcodes_tf(padded).value_or(QString()));
    return list.isEmpty() ? QStringList() : list.split(u"\r\n"_s);
}

void say(const QString &line) {
    std::printf("%s\n", line.toUtf8().constData());
}

// For a reader who does not read Chinese: one line for each code, what it
// becomes and what the window shows of it, then the counts to check.
int describe(const QString &root, const QString &postFile) {
    QFile file(postFile);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "sample pages: cannot read %s\n", qPrintable(postFile));
        return 2;
    }
    const QStringList codes = codesOf(QString::fromUtf8(file.readAll()));
    const std::vector<SamplePage> pages = samplePages();
    const QString count = QString::number(codes.size());
    say(u"what the window should show for the sample post:"_s);
    say(u"  粘贴 (paste) puts the post into the upper box."_s);
    say(u"  筛选 (filter) replaces it with its "_s + count + u" codes, one a line, and shows "_s +
        count + u" beside 共计 (total)."_s);
    say(u"  添加 (add) then looks each code up:"_s);
    qsizetype added = 0;
    for (const QString &code : codes) {
        const SamplePage *page = pageOf(pages, code);
        const QString listed =
            u" the lower box lists \""_s +
            (page ? page->reason.toString() : lookup::texts::statusBox + u"404"_s) + u"："_s +
            lookup::fileAddress(root, code) + u'"';
        const QString padded = code.leftJustified(12);
        if (!page)
            say(u"    "_s + padded + u"fails, no such page (HTTP 404): a box \""_s +
                lookup::texts::statusBox + u"404\" opens, close it to go on;"_s + listed);
        else if (page->english)
            say(u"    "_s + padded + u"fails, "_s + QString::fromUtf8(page->english) + u":"_s +
                listed);
        else {
            say(u"    "_s + padded + u"found: "_s + page->name);
            ++added;
        }
    }
    const QString failures = QString::number(codes.size() - added);
    // The result line as Add writes it once the agent has taken the list.
    say(u"  then the result line reads \"成功添加下载："_s + QString::number(added) +
        u"个  错误："_s + failures + u"个\": "_s + QString::number(added) + u" added, "_s +
        failures + u" errors (failures),"_s);
    say(u"  and the sample agent gets the folder address and the "_s + QString::number(added) +
        u" files found."_s);
    return 0;
}

int serve(QCoreApplication &app) {
    fixtures::HttpFixtureServer server;
    if (!server.listen()) {
        std::fputs("sample pages: cannot listen on 127.0.0.1\n", stderr);
        return 2;
    }
    for (const SamplePage &page : samplePages())
        server.serve("/file/" + page.code.toUtf8(), page.reply);
    QObject::connect(&server, &fixtures::HttpFixtureServer::requestReceived, &app,
                     [](const fixtures::RecordedRequest &request) {
                         std::printf("sample pages: %s %s\n", request.method.constData(),
                                     request.target.constData());
                         std::fflush(stdout);
                     });
    demo::quitWithParent(app);

    std::printf("%s\n", qPrintable(server.root()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == u"--describe"_s)
        return describe(arguments[2], arguments[3]);
    if (arguments.size() != 1) {
        std::fputs("usage: pindrel_demo_pages [--describe ROOT POST]\n", stderr);
        return 2;
    }
    return serve(app);
}
