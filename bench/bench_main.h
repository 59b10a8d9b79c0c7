// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdint>

/// Registers `function(state, argument)` as `name`, run for `megabytes` of
/// paste, once a repetition, `repetitions` times; only the medians and the
/// spread are reported, of the time the case sets itself, in milliseconds.
template<typename Function, typename Argument>
void registerRepeated(const char *name, Function function, Argument argument,
                      std::int64_t megabytes, int repetitions) {
    benchmark::RegisterBenchmark(name, function, argument)
        ->Arg(megabytes)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

/// The main of a benchmark that shows windows: the application object, then
/// the benchmarks registered statically and by `registerMore`. The offscreen
/// platform serves unless QT_QPA_PLATFORM chooses another.
inline int runWindowBenchmarks(int argc, char **argv, void (*registerMore)() = nullptr) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (registerMore)
        registerMore();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
