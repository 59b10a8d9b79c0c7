// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// What one request of the HTTP client costs at the edges: the peak resident
// memory of a 64 MiB page (with a length, gzip-coded, or ended by the close)
// above the idle client, the processor time on the client's thread of a head
// of 1.4 MB sent in packets of 99 bytes, and that of an HTTPS request, the
// authorities trusted as many as the system's. Each case runs in a process of
// its own, started anew for each of its runs, so that no case inherits
// another's heap; the medians are printed.
//   pindrel_client_bench [runs]          every case, 5 runs unless told
//   pindrel_client_bench CASE            one run of one case (identity, gzip,
//                                        unframed, head, https)

#include "fixtures/http_fixture_server.h"
#include "peak_memory.h"
#include "platform/network/curl_http_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMetaEnum>
#include <QProcess>
#include <QTemporaryFile>
#include <QThread>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <future>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <zlib.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 mebibyte = 1024 * 1024;
constexpr qint64 pageSize = 64 * mebibyte;
constexpr qsizetype headSize = 1'400'000;
constexpr qsizetype packetSize = 99;

// HTTPS requests made in a row by one client; the first is not counted.
constexpr int tlsRequests = 51;

const QStringList cases = {u"identity"_s, u"gzip"_s, u"unframed"_s, u"head"_s, u"https"_s};

QByteArray gzip(const QByteArray &data) {
    z_stream stream{};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// A head of short fields, as a server that trickles one might send.
QByteArray longHead() {
    QByteArray head = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; head.size() < headSize; ++i)
        head += "X-Filler-" + QByteArray::number(i) + ": h\r\n";
    return head + "Content-Length: 2\r\n\r\nhi";
}

// What the server sends for a case, made before the client is measured.
QByteArray answerFor(const QString &name) {
    if (name == u"head")
        return longHead();
    const QByteArray page = fixtures::pageLikeText(pageSize);
    if (name == u"gzip") {
        const QByteArray body = gzip(page);
        return "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\n\r\n" + body;
    }
    if (name == u"unframed")
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + page;
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(page.size()) + "\r\n\r\n" +
           page;
}

/// A server on 127.0.0.1 in a thread of its own that answers one connection
/// with the bytes given, all at once or in packets of `packet` bytes.
class OneAnswerServer {
public:
    OneAnswerServer(const QByteArray &answer, qsizetype packet)
        : m_answer(answer)
        , m_packet(packet) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length);
        ::listen(m_listener, 4);
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~OneAnswerServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listener);
    }
    OneAnswerServer(const OneAnswerServer &) = delete;
    OneAnswerServer &operator=(const OneAnswerServer &) = delete;

    QString url() const { return u"http://127.0.0.1:"_s + QString::number(m_port) + u"/page"_s; }

private:
    void serve() {
        pollfd listener{.fd = m_listener, .events = POLLIN, .revents = 0};
        while (!m_stop && ::poll(&listener, 1, 100) <= 0) {
        }
        if (m_stop)
            return;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        const int on = 1;
        ::setsockopt(connection, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        char request[65536];
        ::recv(connection, request, sizeof request, 0);
        // A packet a millisecond, as over a slow link: each reaches the client
        // on its own, however long the client takes over the one before.
        const timespec pause{.tv_sec = 0, .tv_nsec = 1'000'000};
        for (qsizetype at = 0; at < m_answer.size() && !m_stop;) {
            const qsizetype size = std::min(m_packet, m_answer.size() - at);
            const ssize_t sent =
                ::send(connection, m_answer.data() + at, size_t(size), MSG_NOSIGNAL);
            if (sent <= 0)
                break;
            at += sent;
            if (m_packet < m_answer.size())
                nanosleep(&pause, nullptr);
        }
        ::shutdown(connection, SHUT_WR);
        char drain[4096];
        while (::recv(connection, drain, sizeof drain, 0) > 0) {
        }
        ::close(connection);
    }

    QByteArray m_answer;
    qsizetype m_packet;
    int m_listener = -1;
    quint16 m_port = 0;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

/// The fixture server over TLS in a thread of its own, so that its share of
/// each handshake is not counted on the client's thread.
class TlsServerThread : public QThread {
public:
    TlsServerThread() {
        start();
        m_port = m_ready.get_future().get();
    }
    ~TlsServerThread() override {
        quit();
        wait();
    }

    QString url() const { return u"https://127.0.0.1:"_s + QString::number(m_port) + u"/page"_s; }

private:
    void run() override {
        fixtures::HttpFixtureServer server;
        const bool listening = server.listenTls(u"good.pem"_s);
        server.serve("/page", fixtures::FixtureReply::page("ok"));
        m_ready.set_value(listening ? server.port() : 0);
        exec();
    }

    std::promise<quint16> m_ready;
    quint16 m_port = 0;
};

// The system's authorities and the test authority, in one file: as many to
// read as a request that trusts the system's has.
bool writeAuthorities(QTemporaryFile &file) {
    QFile system(u"/etc/ssl/certs/ca-certificates.crt"_s);
    QFile test(fixtures::HttpFixtureServer::authorityFile());
    if (!file.open() || !system.open(QIODevice::ReadOnly) || !test.open(QIODevice::ReadOnly))
        return false;
    file.write(system.readAll() + '\n' + test.readAll());
    file.close();
    return true;
}

double threadCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

QString outcomeOf(const platform::HttpOutcome &outcome) {
    if (const auto *response = std::get_if<platform::HttpResponse>(&outcome))
        return u"status %1, %2 bytes"_s.arg(response->status).arg(response->body.size());
    return u"failure "_s +
           QString::fromLatin1(QMetaEnum::fromType<platform::HttpFailureKind>().valueToKey(
               int(std::get<platform::HttpFailure>(outcome).kind)));
}

// One run of the https case: the processor time and the wall time of each
// request after the first, on average.
int runHttps() {
    QTemporaryFile authorities;
    if (!writeAuthorities(authorities)) {
        std::printf("https 0 0 0 no authorities to trust\n");
        return 1;
    }
    const TlsServerThread server;
    platform::CurlHttpClient client;
    client.trustForTests(authorities.fileName());
    platform::HttpRequest request;
    request.url = server.url();
    request.timeout = std::chrono::milliseconds(50'000);
    platform::HttpOutcome outcome = client.send(request);
    const double cpuBefore = threadCpuMs();
    QElapsedTimer elapsed;
    elapsed.start();
    for (int sent = 1; sent < tlsRequests; ++sent)
        outcome = client.send(request);
    const double counted = tlsRequests - 1;
    const double wallMs = double(elapsed.nsecsElapsed()) / 1e6 / counted;
    const double cpuMs = (threadCpuMs() - cpuBefore) / counted;
    std::printf("https %.2f %.2f %.1f %s\n", cpuMs, wallMs,
                double(peak_memory::residentBytes()) / double(mebibyte),
                qPrintable(outcomeOf(outcome)));
    return 0;
}

// One run: prints "name figure wall idle outcome" on one line.
int runOne(const QString &name) {
    if (name == u"https")
        return runHttps();
    const bool head = name == u"head";
    const OneAnswerServer server(answerFor(name), head ? packetSize : 1024 * 1024);
    platform::CurlHttpClient client;
    platform::HttpRequest request;
    request.url = server.url();
    request.timeout = std::chrono::milliseconds(50'000);
    const qint64 idle = peak_memory::residentBytes();
    peak_memory::reset();
    const double cpuBefore = threadCpuMs();
    QElapsedTimer elapsed;
    elapsed.start();
    const platform::HttpOutcome outcome = client.send(request);
    const double wallMs = double(elapsed.nsecsElapsed()) / 1e6;
    const double cpuMs = threadCpuMs() - cpuBefore;
    const double peakMiB = double(peak_memory::bytes() - idle) / double(mebibyte);
    std::printf("%s %.1f %.1f %.1f %s\n", qPrintable(name), head ? cpuMs : peakMiB, wallMs,
                double(idle) / double(mebibyte), qPrintable(outcomeOf(outcome)));
    return 0;
}

double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

int runAll(int runs) {
    std::printf("case: median over %d runs (all runs)\n", runs);
    for (const QString &name : cases) {
        QList<double> figures;
        QString last;
        for (int run = 0; run < runs; ++run) {
            QProcess one;
            one.start(QCoreApplication::applicationFilePath(), {name});
            one.waitForFinished(-1);
            last = QString::fromUtf8(one.readAllStandardOutput()).trimmed();
            figures.append(last.section(u' ', 1, 1).toDouble());
        }
        QStringList all;
        for (const double figure : figures)
            all.append(QString::number(figure, 'f', 2));
        std::printf("%-9s %8.2f %s (%s); last run: %s\n", qPrintable(name), median(figures),
                    name == u"https"  ? "ms of processor time a request on the client's thread"
                    : name == u"head" ? "ms of processor time on the client's thread"
                                      : "MiB peak above the idle client",
                    qPrintable(all.join(u", "_s)), qPrintable(last.section(u' ', 4)));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (cases.contains(argument))
        return runOne(argument);
    return runAll(argument.isEmpty() ? 5 : std::max(1, argument.toInt()));
}
