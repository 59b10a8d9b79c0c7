// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Figures for pastes far larger than a user pastes: Filter on 10 and 100 MB
// with its time and the peak memory it needed, checked against the plain
// reference; and the two code patterns run by the regular-expression
// interpreter (the JIT is off in this program) on 1 and 10 MB, to show that
// the time grows with the text and no faster.
//
// With --check-linear it instead runs Filter and both patterns once on 10 MB
// and fails when either takes longer than 10 s, a bound about ten times what
// this machine needs, so that only a run-away (quadratic) search trips it.

#include "fakes/fake_main_view.h"
#include "filtering/code_scanner.h"
#include "filtering/filter_command.h"
#include "paste_generator.h"
#include "peak_memory.h"
#include "platform/regex_engine.h"
#include "platform/utf8_size.h"
#include "reference_codes.h"
#include "reference_regex.h"

#include <QElapsedTimer>
#include <QMap>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype megabyte = 1'000'000;
constexpr double mebibyte = 1024.0 * 1024.0;

const QString &paste(qsizetype megabytes) {
    static QMap<qsizetype, QString> pastes;
    auto it = pastes.find(megabytes);
    if (it == pastes.end())
        it = pastes.insert(megabytes, pastegen::generatePaste(megabytes * megabyte, 1222).text);
    return *it;
}

void reportRate(benchmark::State &state, const QString &text) {
    state.counters["MB"] = benchmark::Counter(double(platform::utf8Size(text)) / double(megabyte),
                                              benchmark::Counter::kIsIterationInvariantRate);
}

// The whole Filter command on a stand-in window, as a user's paste reaches it.
void filterLargePaste(benchmark::State &state) {
    const QString &text = paste(state.range(0));
    const QString expected = reference::codeList(text);
    QString list;
    qint64 peak = 0;
    qint64 added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FakeMainView view;
        view.setText1(text);
        peak_memory::reset();
        const qint64 before = peak_memory::bytes();
        state.ResumeTiming();
        filtering::filter(view);
        state.PauseTiming();
        peak = std::max(peak, peak_memory::bytes());
        added = std::max(added, peak_memory::bytes() - before);
        list = view.text1();
        state.ResumeTiming();
    }
    if (list != expected)
        state.SkipWithError("Filter's list differs from the plain reference");
    reportRate(state, text);
    // The whole process, the paste and its reference list included, and
    // what Filter itself added on top.
    state.counters["peak_MiB"] = double(peak) / mebibyte;
    state.counters["filter_MiB"] = double(added) / mebibyte;
    state.counters["codes"] = double(list.isEmpty() ? 0 : list.count(u"\r\n"_s) + 1);
}

// Both code patterns through QRegularExpression, the engine the scanner is
// checked against.
void patternsWithoutJit(benchmark::State &state) {
    const QString text = u' ' + paste(state.range(0)) + u' ';
    const platform::RegexOptions options{.ignoreCase = false, .global = true};
    const reference::RegexEngine ae(filtering::aeCodePattern.toString(), options);
    const reference::RegexEngine tf(filtering::tfCodePattern.toString(), options);
    qsizetype matches = 0;
    for (auto _ : state)
        matches = ae.matchSpans(text).size() + tf.matchSpans(text).size();
    reportRate(state, text);
    state.counters["matches"] = double(matches);
}

BENCHMARK(filterLargePaste)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(patternsWithoutJit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

template<typename Run> bool withinBound(const char *what, Run run) {
    constexpr qint64 boundMs = 10'000;
    QElapsedTimer timer;
    timer.start();
    run();
    const qint64 ms = timer.elapsed();
    std::printf("%s on 10 MB: %lld ms (bound %lld ms)\n", what, ms, boundMs);
    return ms <= boundMs;
}

int checkLinear() {
    const QString &text = paste(10);
    bool ok = withinBound("Filter", [&] {
        FakeMainView view;
        view.setText1(text);
        filtering::filter(view);
    });
    ok &= withinBound("both patterns without the JIT", [&] {
        const platform::RegexOptions options{.ignoreCase = false, .global = true};
        for (const filtering::CodeKind kind : filtering::codeKinds)
            reference::RegexEngine(filtering::patternOf(kind).toString(), options).matchSpans(text);
    });
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv) {
    // Qt reads this once, at the first pattern it compiles.
    qputenv("QT_ENABLE_REGEXP_JIT", "0");
    if (argc > 1 && std::strcmp(argv[1], "--check-linear") == 0)
        return checkLinear();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
