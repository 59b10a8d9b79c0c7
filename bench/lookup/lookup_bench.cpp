// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// 1,000 lookups in a row against a local server, beside the same requests made
// by one curl process, in the same run; prints both and their ratio.

#include "fakes/recording_messages.h"
#include "lookup/bench_http_server.h"
#include "lookup/lookup_loop.h"
#include "platform/network/curl_http_client.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int lookups = 1000;

struct Figures {
    double getnameMs = 0;
    double curlMs = 0;
};

// Both benchmarks write here and main() reads it after the run, since a benchmark function returns
// nothing. Zero means that side has no figure yet.
Figures best;

// Keeps the smallest value seen. The first value is taken whatever its size, because zero marks an
// empty slot.
void keepBest(double &slot, double value) {
    if (slot == 0 || value < slot)
        slot = value;
}

void BM_getname(benchmark::State &state, const bench::BenchHttpServer *server) {
    platform::CurlHttpClient http;
    RecordingMessages messages;
    const lookup::ServiceSettings settings =
        bench::settingsOver(QString::fromStdString(server->root()));
    const QStringList codes = bench::benchCodes(lookups);
    for (auto _ : state) {
        const bench::LookupTally tally = bench::lookUpAll(codes, settings, {http, messages});
        // The library wants seconds, the tally holds milliseconds: a run of 500 ms is reported as
        // 0.5 s and kept as 0.5 ms per lookup.
        state.SetIterationTime(tally.milliseconds / 1000);
        keepBest(best.getnameMs, tally.milliseconds / lookups);
        // A lookup that gives up early could take less time than a full one, so a run counts only
        // when all 1,000 gave a name and no message was shown.
        if (tally.names != lookups || !messages.shown.isEmpty()) {
            state.SkipWithError("a lookup did not find its name");
            return;
        }
    }
    // The best run, whereas the time the library reports is the mean of the iterations.
    state.counters["ms_per_lookup"] = best.getnameMs;
}

void BM_curl(benchmark::State &state, const bench::BenchHttpServer *server) {
    QStringList urls;
    for (const QString &code : bench::benchCodes(lookups))
        urls.append(lookup::fileAddress(QString::fromStdString(server->root()), code));
    for (auto _ : state) {
        const std::optional<double> milliseconds = bench::curlMilliseconds(urls);
        if (!milliseconds) {
            state.SkipWithError("curl could not be run");
            return;
        }
        state.SetIterationTime(*milliseconds / 1000);
        keepBest(best.curlMs, *milliseconds / lookups);
    }
    state.counters["ms_per_request"] = best.curlMs;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both benchmarks hold a pointer to this server, so it has to outlive
    // RunSpecifiedBenchmarks().
    const bench::BenchHttpServer server(bench::namePage);
    for (auto *registered : {benchmark::RegisterBenchmark("getname x1000", BM_getname, &server),
                             benchmark::RegisterBenchmark("curl x1000", BM_curl, &server)})
        registered->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark left out by a command-line filter leaves its figure at zero, and the ratio would
    // then mean nothing. With 0.6 and 0.4 ms it is 1.50.
    if (best.getnameMs > 0 && best.curlMs > 0)
        std::printf("getname %.3f ms per lookup, curl %.3f ms per request, ratio %.2f\n",
                    best.getnameMs, best.curlMs, best.getnameMs / best.curlMs);
    return 0;
}
