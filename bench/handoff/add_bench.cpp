// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Add over 1,000 codes against a local server, beside the same 1,000 lookups
// made on their own, in the same run: prints both per code and Add's overhead.

#include "fakes/fake_agents.h"
#include "fakes/fake_progress.h"
#include "fakes/recording_messages.h"
#include "handoff/add_command.h"
#include "lookup/bench_http_server.h"
#include "lookup/lookup_loop.h"
#include "platform/main_view.h"
#include "platform/network/curl_http_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

constexpr int codeCount = 1000;

/// Holds the window's texts in memory: Add's own cost without a widget's.
class MemoryView final : public platform::MainView {
public:
    QString inputText() const override { return text1; }
    void setInputText(const QString &text) override { text1 = text; }
    QString countText() const override { return text2; }
    void setCountText(const QString &text) override { text2 = text; }
    QString failureText() const override { return text3; }
    void setFailureText(const QString &text) override { text3 = text; }
    void appendFailureText(const QString &text) override { text3 += text; }
    QString resultCaption() const override { return label2; }
    void setResultCaption(const QString &text) override { label2 = text; }
    // The button's state is not kept: it reads as enabled whatever setAddEnabled was told.
    bool isAddEnabled() const override { return true; }
    void setAddEnabled(bool) override {}

    QString text1, text2, text3, label2;
};

// Milliseconds per code; 0 means that no run has left a figure yet.
struct Figures {
    double lookupsMs = 0;
    double addMs = 0;
};
Figures best;

// Keeps the smallest value seen, with 0 as the empty slot: 1.4, 1.2 and 1.3 in turn leave 1.2.
void keepBest(double &slot, double value) {
    if (slot == 0 || value < slot)
        slot = value;
}

lookup::ServiceSettings settingsFor(const bench::BenchHttpServer &server) {
    return bench::settingsOver(QString::fromStdString(server.root()));
}

void BM_lookups(benchmark::State &state, const bench::BenchHttpServer *server) {
    platform::CurlHttpClient http;
    RecordingMessages messages;
    const QStringList codes = bench::benchCodes(codeCount);
    for (auto _ : state) {
        const bench::LookupTally tally =
            bench::lookUpAll(codes, settingsFor(*server), {http, messages});
        // SetIterationTime takes seconds, the tally holds milliseconds: 500 ms for the 1,000 codes
        // is set as 0.5 s and kept as 0.5 ms per code.
        state.SetIterationTime(tally.milliseconds / 1000);
        keepBest(best.lookupsMs, tally.milliseconds / codeCount);
    }
    state.counters["ms_per_code"] = best.lookupsMs;
}

void BM_add(benchmark::State &state, const bench::BenchHttpServer *server) {
    platform::CurlHttpClient http;
    RecordingMessages messages;
    FakeProgress progress;
    FakeAgents agents;
    MemoryView view;
    const QStringList codes = bench::benchCodes(codeCount);
    view.text1 = codes.join(u"\r\n"_s);
    view.text2 = QString::number(codeCount);
    const lookup::ServiceSettings settings = settingsFor(*server);
    // Takes settings, client and messages by reference; all three are locals that outlive the loop
    // below.
    const handoff::LookUp lookUp = [&](const QString &code) {
        return lookup::getname(code, settings, {http, messages});
    };
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        handoff::add({view, lookUp, progress, agents, messages}, settings);
        const double milliseconds = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(milliseconds / 1000);
        keepBest(best.addMs, milliseconds / codeCount);
        // The caption spells out 1000, so it has to change together with codeCount. A shown
        // message also ends the case with an error.
        if (view.label2 != u"成功添加下载：1000个  错误：0个"_s || !messages.shown.isEmpty()) {
            state.SkipWithError("Add did not resolve every code");
            return;
        }
    }
    state.counters["ms_per_code"] = best.addMs;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The registered cases hold a pointer to this server, so it has to live until
    // RunSpecifiedBenchmarks returns.
    const bench::BenchHttpServer server(bench::namePage);
    // Interleaved, so that a slower stretch of the machine hits both alike.
    for (int round = 0; round < 3; ++round)
        for (auto *registered : {benchmark::RegisterBenchmark("lookups x1000", BM_lookups, &server),
                                 benchmark::RegisterBenchmark("add x1000", BM_add, &server)})
            registered->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // A benchmark filter can leave either figure at 0, and the ratio needs both. With 0.500 and
    // 0.550 ms the overhead is 10.0%.
    if (best.lookupsMs > 0 && best.addMs > 0)
        std::printf("lookups %.3f ms per code, add %.3f ms per code, overhead %.1f%%\n",
                    best.lookupsMs, best.addMs, 100 * (best.addMs / best.lookupsMs - 1));
    return 0;
}
