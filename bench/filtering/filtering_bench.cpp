// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Figures for the Filter command: the three code-list procedures on generated
// pastes of 1, 10 and 100 MB (as UTF-8), the whole command on the real window,
// and the cost of writing a long code list into the input box.

#include "bench_main.h"
#include "filtering/filter_command.h"
#include "filtering/findcodes.h"
#include "main_window/form1.h"
#include "main_window/form1_view.h"
#include "main_window/held_input_view.h"
#include "paste_generator.h"
#include "platform/utf8_size.h"

#include <QApplication>
#include <QMap>
#include <QStringList>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;
using main_window::Form1;
using main_window::Form1View;

namespace {

constexpr qsizetype megabyte = 1'000'000;

// Pastes are generated once per size and kept for the whole run.
const pastegen::Paste &paste(qsizetype megabytes) {
    static QMap<qsizetype, pastegen::Paste> pastes;
    auto it = pastes.find(megabytes);
    if (it == pastes.end())
        it = pastes.insert(megabytes, pastegen::generatePaste(megabytes * megabyte, 2026));
    return *it;
}

// Megabytes of the paste as UTF-8 per second (shown as MB=.../s), and the
// number of codes kept.
void reportRate(benchmark::State &state, const QString &text, qsizetype codes) {
    const double megabytes = double(platform::utf8Size(text)) / double(megabyte);
    state.counters["MB"] =
        benchmark::Counter(megabytes, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["codes"] = double(codes);
}

qsizetype lineCount(const QString &list) {
    return list.isEmpty() ? 0 : list.count(u"\r\n"_s) + 1;
}

// The three code-list procedures, each search over the whole padded text,
// then uniqcodes. (Filter itself searches Text1 in pieces, with
// getcodes_ae_tf; pindrel_filter_file times that path.)
void allThree(benchmark::State &state) {
    const QString padded = u' ' + paste(state.range(0)).text + u' ';
    QString list;
    for (auto _ : state) {
        const std::optional<QString> ae = filtering::findcodes::getcodes_ae(padded);
        const std::optional<QString> tf = filtering::findcodes::getcodes_tf(padded);
        list = filtering::findcodes::uniqcodes(ae.value_or(QString()) + tf.value_or(QString()));
        benchmark::DoNotOptimize(list);
    }
    reportRate(state, padded, lineCount(list));
}

void aeOnly(benchmark::State &state) {
    const QString padded = u' ' + paste(state.range(0)).text + u' ';
    for (auto _ : state)
        benchmark::DoNotOptimize(filtering::findcodes::getcodes_ae(padded));
    reportRate(state, padded, 0);
}

void tfOnly(benchmark::State &state) {
    const QString padded = u' ' + paste(state.range(0)).text + u' ';
    for (auto _ : state)
        benchmark::DoNotOptimize(filtering::findcodes::getcodes_tf(padded));
    reportRate(state, padded, 0);
}

void uniqOnly(benchmark::State &state) {
    const QString padded = u' ' + paste(state.range(0)).text + u' ';
    const QString joined = filtering::findcodes::getcodes_ae(padded).value_or(QString()) +
                           filtering::findcodes::getcodes_tf(padded).value_or(QString());
    for (auto _ : state)
        benchmark::DoNotOptimize(filtering::findcodes::uniqcodes(joined));
    reportRate(state, padded, 0);
}

// uniqcodes over a raw list of range(0) different codes, where every line
// goes into the set and none is dropped.
void uniqDistinct(benchmark::State &state) {
    const QString list = pastegen::generateDistinctCodes(state.range(0), 2026);
    QString kept;
    for (auto _ : state) {
        kept = filtering::findcodes::uniqcodes(list);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["codes"] = double(lineCount(kept));
}

// The same codes in capitals, so that every line is case-folded first: the
// shape of a pasted text that Filter de-duplicates line by line when its
// search fails.
void uniqFolded(benchmark::State &state) {
    const QString list = pastegen::generateDistinctCodes(state.range(0), 2026).toUpper();
    QString kept;
    for (auto _ : state) {
        kept = filtering::findcodes::uniqcodes(list);
        benchmark::DoNotOptimize(kept);
    }
    state.counters["codes"] = double(lineCount(kept));
}

// The whole command on a shown window, the repaint it causes included; the
// paste that precedes it is not timed. `filter` is the command as the window
// runs it (Text1 written once) or its steps on the plain view (Text1 written
// at each step).
void filterOnWindow(benchmark::State &state, void (*filter)(platform::MainView &)) {
    const QString &text = paste(state.range(0)).text;
    Form1 form;
    Form1View view(form);
    form.show();
    for (auto _ : state) {
        state.PauseTiming();
        view.setInputText(text);
        QApplication::processEvents();
        state.ResumeTiming();
        filter(view);
        QApplication::processEvents();
    }
    reportRate(state, text, view.countText().toLongLong());
}

void stepsOnWindow(platform::MainView &view) {
    filtering::filter(view);
}

void asTheWindowRunsIt(platform::MainView &view) {
    main_window::HeldInputView::run(view, stepsOnWindow);
}

// Reading a pasted text of range(0) MB back out of Text1 as one text.
void readPaste(benchmark::State &state) {
    const QString &text = paste(state.range(0)).text;
    Form1 form;
    Form1View view(form);
    form.show();
    view.setInputText(text);
    QApplication::processEvents();
    for (auto _ : state)
        benchmark::DoNotOptimize(view.inputText());
    reportRate(state, text, 0);
}

// A code list of range(0) lines written into Text1 of a shown window; seconds
// per million lines are microseconds per line.
void writeCodeList(benchmark::State &state) {
    QStringList lines;
    for (qsizetype i = 0; i < state.range(0); ++i)
        lines.append(u"a%1"_s.arg(i, 7, 36, QChar(u'0')));
    const QString list = lines.join(u"\r\n"_s);
    Form1 form;
    Form1View view(form);
    form.show();
    for (auto _ : state) {
        state.PauseTiming();
        view.setInputText(QString());
        QApplication::processEvents();
        state.ResumeTiming();
        view.setInputText(list);
        QApplication::processEvents();
    }
    state.counters["s_per_Mline"] = benchmark::Counter(
        double(state.range(0)) / 1e6,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(allThree)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(aeOnly)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(tfOnly)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(uniqOnly)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(uniqDistinct)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(uniqFolded)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(filterOnWindow, as_the_window_runs_it, asTheWindowRunsIt)
    ->Arg(1)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK_CAPTURE(filterOnWindow, each_step_written, stepsOnWindow)
    ->Arg(10)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(readPaste)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(writeCodeList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(330'000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv);
}
