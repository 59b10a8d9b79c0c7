// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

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
