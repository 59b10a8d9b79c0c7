// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The demo's stand-in for the download agent: owns the agent's name on the
// session bus and prints every link list it is given, one entry a line.

#include "sample_agent.h"

#include "download_agent_adaptor.h"
#include "download_agent_contract.h"
#include "parent_watch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

void SampleAgent::DownAllLink2(const QString &links) {
    // The first entry is the folder address; the files are counted apart from
    // it, so that the number can be checked against the window's result line.
    const QStringList entries = links.split(u'|');
    const long long files = static_cast<long long>(entries.size()) - 1;
    std::printf("sample agent: DownAllLink2 received the folder address and %lld %s:\n", files,
                files == 1 ? "file" : "files");
    for (const QString &entry : entries)
        std::printf("  %s\n", entry.toUtf8().constData());
    std::fflush(stdout);
}

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    SampleAgent agent;
    new DownloadAgentAdaptor(&agent);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "sample agent: no session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 2;
    }
    const QString name = download_agent_contract::service.toString();
    if (!bus.registerObject(download_agent_contract::path.toString(), &agent) ||
        !bus.registerService(name)) {
        std::fprintf(stderr, "sample agent: cannot own %s: %s\n", qPrintable(name),
                     qPrintable(bus.lastError().message()));
        return 2;
    }
    demo::quitWithParent(app);
    return QCoreApplication::exec();
}
