// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/bench_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace bench {

namespace {

// The constructor opens the listener and starts a thread that takes connections one at a time: run
// accepts, answer reads the request head, asks the page callback for a body and sends it, and run
// closes the connection. The callback therefore runs on the serving thread. The destructor raises
// m_stop, which run looks at between connections; the poll timeout bounds how long an idle loop
// takes to notice.
constexpr int pollMs = 100;
constexpr std::size_t maxHead = 64 * 1024;

// send may take only part of the data, so the rest is offered again until none is left.
// MSG_NOSIGNAL turns a connection closed by the client into an error return instead of a SIGPIPE
// that would end the process.
void writeAll(int connection, std::string_view data) {
    while (!data.empty()) {
        const ssize_t sent = ::send(connection, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        data.remove_prefix(static_cast<std::size_t>(sent));
    }
}

} // namespace

BenchHttpServer::BenchHttpServer(Page page)
    : m_page(std::move(page)) {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address still has port 0, so bind picks a free one and getsockname reads it back.
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
        ::listen(m_listener, 128) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0) {
        // The destructor does not run when a constructor throws, so the socket is closed here.
        if (m_listener >= 0)
            ::close(m_listener);
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    m_port = ntohs(address.sin_port);
    // Started last, since run uses the listener at once.
    m_thread = std::thread([this] { run(); });
}

BenchHttpServer::~BenchHttpServer() {
    m_stop = true;
    // Joined before the close, as run may still be polling the descriptor.
    m_thread.join();
    ::close(m_listener);
}

std::string BenchHttpServer::root() const {
    return "http://127.0.0.1:" + std::to_string(m_port);
}

void BenchHttpServer::run() {
    pollfd listener{.fd = m_listener, .events = POLLIN, .revents = 0};
    while (!m_stop) {
        if (::poll(&listener, 1, pollMs) <= 0)
            continue;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        answer(connection);
        ::close(connection);
    }
}

void BenchHttpServer::answer(int connection) {
    // A client that stalls is dropped rather than holding the loop.
    const timeval patience{.tv_sec = 2, .tv_usec = 0};
    ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    std::string head;
    char buffer[4096];
    // The whole head is searched each time, so a blank line split between two receives is still
    // found.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < maxHead) {
        const ssize_t received = ::recv(connection, buffer, sizeof buffer, 0);
        if (received <= 0)
            return;
        head.append(buffer, static_cast<std::size_t>(received));
    }
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, giving "/a"; without two spaces the target
    // is empty.
    const std::size_t space = head.find(' ');
    const std::size_t end = space == std::string::npos ? space : head.find(' ', space + 1);
    const std::string_view target = end == std::string::npos
                                        ? std::string_view()
                                        : std::string_view(head).substr(space + 1, end - space - 1);
    const std::string body = m_page(target);
    writeAll(connection, "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
                         "Content-Length: " +
                             std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    ++m_served;
}

} // namespace bench
