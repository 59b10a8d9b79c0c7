// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace bench {

/// A minimal HTTP/1.1 server on 127.0.0.1 in a thread of its own, fast enough
/// that the client, not the server, dominates a request's time. It answers
/// every GET with 200 and the body that `page` gives for the request target,
/// then closes the connection.
class BenchHttpServer {
public:
    using Page = std::function<std::string(std::string_view target)>;

    /// Listens on a free port and starts serving; throws std::runtime_error
    /// when it cannot listen.
    explicit BenchHttpServer(Page page);
    BenchHttpServer(const BenchHttpServer &) = delete;
    BenchHttpServer &operator=(const BenchHttpServer &) = delete;
    /// Stops serving within a tenth of a second.
    ~BenchHttpServer();

    std::uint16_t port() const { return m_port; }
    /// "http://127.0.0.1:<port>".
    std::string root() const;
    /// Requests answered so far.
    std::uint64_t served() const { return m_served.load(); }

private:
    void run();
    void answer(int connection);

    Page m_page;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::atomic<bool> m_stop = false;
    std::atomic<std::uint64_t> m_served = 0;
    std::thread m_thread;
};

} // namespace bench
