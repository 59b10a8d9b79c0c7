// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The demo's stand-in for the file-sharing service: the test fixture server on
// 127.0.0.1, serving one sample file page per code of the sample post. It
// prints its root address first, then one line per request it answers.

#include "fixtures/http_fixture_server.h"
#include "parent_watch.h"

#include <QCoreApplication>

#include <cstdio>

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

void servePages(fixtures::HttpFixtureServer &server) {
    server.serve("/file/a1b2c3d",
                 fixtures::FixtureReply::page(filePage("2026年春季课程讲义.pdf", "utf-8")));
    server.serve("/file/e5m8n2p",
                 fixtures::FixtureReply::page(filePage("demo-video 1080p.mp4", "utf-8")));
    // "旅行照片合集.rar" in GBK, announced by the header and the page alike.
    const QByteArray gbkName("\xc2\xc3\xd0\xd0\xd5\xd5\xc6\xac\xba\xcf\xbc\xaf.rar");
    server.serve("/file/b7x9k2mq",
                 fixtures::FixtureReply::page(filePage(gbkName, "gbk"), "text/html; charset=GBK"));
    server.serve("/file/t1a2b3c4d", fixtures::FixtureReply::page(noticePage("资源已被封禁")));
    server.serve("/file/f3c0ffee1", fixtures::FixtureReply::page(noticePage("分享已到期")));
    server.serve("/file/t9deadbeef",
                 fixtures::FixtureReply::page(noticePage("文件拥有者未分享该文件")));
    // Every other path, such as the English word that looks like a code, is a 404.
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    fixtures::HttpFixtureServer server;
    if (!server.listen()) {
        std::fputs("sample pages: cannot listen on 127.0.0.1\n", stderr);
        return 2;
    }
    servePages(server);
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
