// The demo's stand-in for the download agent: owns the agent's name on the
// session bus and prints every link list it is given, one entry a line.

#include "parent_watch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QObject>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class SampleAgent : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "UDiskAgent.UDiskAgentObj")

public Q_SLOTS:
    /// Prints the list: the folder address, then each "|"-separated entry.
    void DownAllLink2(const QString &links) {
        const QStringList entries = links.split(u'|');
        std::printf("sample agent: DownAllLink2 received %lld entries:\n",
                    static_cast<long long>(entries.size()));
        for (const QString &entry : entries)
            std::printf("  %s\n", entry.toUtf8().constData());
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    SampleAgent agent;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "sample agent: no session bus: %s\n",
                     qPrintable(bus.lastError().message()));
        return 2;
    }
    if (!bus.registerObject(u"/UDiskAgent/UDiskAgentObj"_s, &agent,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(u"UDiskAgent.UDiskAgentObj"_s)) {
        std::fprintf(stderr, "sample agent: cannot own UDiskAgent.UDiskAgentObj: %s\n",
                     qPrintable(bus.lastError().message()));
        return 2;
    }
    demo::quitWithParent(app);
    return QCoreApplication::exec();
}

#include "sample_agent.moc"
