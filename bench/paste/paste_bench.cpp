// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Paste from another program on X11: texts of 4.5, 50 and 200 MB (as UTF-8)
// held by xclip: ASCII words in lines of 80 columns, the same words in
// paragraphs of about 1,000 characters, and generated forum text.
// Each repetition times three things, each with the memory it adds to the
// process at its peak: the clipboard read alone (QtClipboard::text()), 粘贴
// clicked on a fresh window (the read, then the input box taking the text),
// and the floor, a plain QPlainTextEdit of Text1's size taking the same text.
//
// Needs an X display: run it under xvfb-run -a.

#include "bench_main.h"
#include "fakes/inert_window.h"
#include "paste_generator.h"
#include "peak_memory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTest>

#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <random>

using main_window::Form1;

namespace {

constexpr double mebibyte = 1024.0 * 1024.0;

/// xclip holding `text` as UTF8_STRING until it is destroyed.
class Owner {
public:
    explicit Owner(const QString &text) {
        // From a file: a pipe fed from the event loop takes half a minute for 200 MB.
        m_file.open();
        m_file.write(text.toUtf8());
        m_file.close();
        m_xclip.start(QStringLiteral("xclip"),
                      {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                       QStringLiteral("clipboard"), QStringLiteral("-t"),
                       QStringLiteral("UTF8_STRING"), QStringLiteral("-i"), m_file.fileName()});
        m_xclip.waitForStarted();
        // It takes the clipboard once it has read all of its input.
        for (int tries = 0; tries < 600 && !holdsClipboard(); ++tries)
            QTest::qWait(50);
    }
    ~Owner() {
        m_xclip.kill();
        m_xclip.waitForFinished();
    }
    Owner(const Owner &) = delete;
    Owner &operator=(const Owner &) = delete;

private:
    static bool holdsClipboard() {
        QProcess ask;
        ask.start(QStringLiteral("xclip"),
                  {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                   QStringLiteral("-t"), QStringLiteral("TARGETS")});
        return ask.waitForFinished() && ask.exitCode() == 0;
    }

    QTemporaryFile m_file;
    QProcess m_xclip;
};

struct Figures {
    double ms = 0;
    double mebibytes = 0;
};

// What `action` takes, in time and in memory added at its peak, the events
// it leaves queued (the repaint among them) handled. Memory freed before is
// given back to the system first, so that each action finds the heap as a new
// process would.
Figures measure(const std::function<void()> &action) {
    malloc_trim(0);
    peak_memory::reset();
    const qint64 before = peak_memory::bytes();
    QElapsedTimer timer;
    timer.start();
    action();
    QApplication::processEvents();
    return {double(timer.nsecsElapsed()) / 1e6, double(peak_memory::bytes() - before) / mebibyte};
}

// ASCII words, space-separated, in lines of at most `width` columns.
QString asciiWords(qsizetype bytes, qsizetype width) {
    static const char *const words[] = {"alpha", "bravo",  "charlie", "delta",  "echo",
                                        "golf",  "hotel",  "india",   "juliet", "kilo",
                                        "lima",  "mike",   "oscar",   "papa",   "quebec",
                                        "romeo", "sierra", "tango",   "victor", "zulu"};
    std::mt19937 random(2026);
    QString text;
    text.reserve(bytes);
    qsizetype column = 0;
    while (text.size() < bytes) {
        const QLatin1StringView word(words[random() % std::size(words)]);
        if (column + 1 + word.size() > width) {
            text += u'\n';
            column = 0;
        } else if (column > 0) {
            text += u' ';
            ++column;
        }
        text += word;
        column += word.size();
    }
    text.truncate(bytes);
    return text;
}

// Lines as a terminal or an e-mail wraps them.
QString asciiLines(qsizetype bytes) {
    return asciiWords(bytes, 80);
}

// Paragraphs of about a thousand characters, as a forum post's.
QString asciiParagraphs(qsizetype bytes) {
    return asciiWords(bytes, 1000);
}

QString forumText(qsizetype bytes) {
    return pastegen::generatePaste(bytes, 2026).text;
}

void paste(benchmark::State &state, QString (*make)(qsizetype)) {
    const qsizetype bytes = state.range(0) * 100'000;
    QString text = make(bytes);
    const Owner owner(text);
    Figures floor, read, pasted;
    qsizetype readUnits = 0;
    for (auto _ : state) {
        {
            QPlainTextEdit box;
            box.setGeometry(Form1().text1()->geometry());
            box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box.show();
            QApplication::processEvents();
            floor = measure([&] { box.setPlainText(text); });
        }
        read = measure([&] {
            platform::QtClipboard clipboard;
            readUnits = clipboard.text().text.size();
        });
        InertWindow window;
        QApplication::processEvents();
        pasted = measure([&] { window.form.command3()->click(); });
        state.SetIterationTime(pasted.ms / 1000);
    }
    state.counters["floor_ms"] = floor.ms;
    state.counters["floor_MiB"] = floor.mebibytes;
    state.counters["read_ms"] = read.ms;
    state.counters["read_MiB"] = read.mebibytes;
    state.counters["paste_ms"] = pasted.ms;
    state.counters["paste_MiB"] = pasted.mebibytes;
    // The text as UTF-16, which the box holds: the yardstick of the memory.
    state.counters["utf16_MiB"] = double(text.size()) * 2 / mebibyte;
    state.counters["read_whole"] = readUnits == text.size() ? 1 : 0;
}

void registerAll() {
    const auto add = [](const char *name, QString (*make)(qsizetype), qint64 tenthsOfMB,
                        int repetitions) {
        benchmark::RegisterBenchmark(name, paste, make)
            ->Arg(tenthsOfMB)
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    };
    // The argument is the size in tenths of a megabyte.
    add("ascii_lines", asciiLines, 45, 5);
    add("ascii_lines", asciiLines, 500, 3);
    add("ascii_lines", asciiLines, 2000, 2);
    add("ascii_paragraphs", asciiParagraphs, 45, 5);
    add("ascii_paragraphs", asciiParagraphs, 500, 3);
    add("ascii_paragraphs", asciiParagraphs, 2000, 2);
    add("forum_text", forumText, 45, 5);
    add("forum_text", forumText, 500, 3);
    add("forum_text", forumText, 2000, 2);
}

} // namespace

int main(int argc, char **argv) {
    // The clipboard of another program: a real X display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    return runWindowBenchmarks(argc, argv, registerAll);
}
