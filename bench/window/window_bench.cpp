// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Figures for the real window on every shape of paste: ordinary forum text of
// 1, 10 and 100 MB (as UTF-8), one paragraph and one unbroken line of 1 and
// 10 MB, and a million different codes. Each repetition first times the floor,
// a plain QPlainTextEdit of Text1's size taking the same text, then Paste and
// Filter clicked on a fresh window, each with the repaint it causes, then
// Ctrl+Z bringing the paste back; the ratios to the floor are printed beside
// them. The 100 MB case also reports
// the memory that Paste and Filter add to the process at their peak.
//
// A plain box lays a long line out at a cost that grows with the square of
// its length, so the floor of the line shapes is left out (0 in the table).
//
// QT_QPA_PLATFORM picks the platform (offscreen unless set); the run with
// assistive technology on is bench/window/accessibility_bench.sh.

#include "bench_main.h"
#include "fakes/inert_window.h"
#include "paste_generator.h"
#include "platform/utf8_size.h"
#include "window_bench_support.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <memory>

using main_window::Form1;

namespace {

/// The window as main() builds it, with the platform's clipboard; the
/// network, the progress dialog and the agent do nothing.
struct Window : InertWindow {
    Window() { QApplication::processEvents(); }
};

// Milliseconds that `action` takes, the events it leaves queued (the repaint
// among them) handled. Memory freed before is given back to the system first,
// so that every action finds the heap as a new process would, whatever ran
// before it.
double millisecondsOf(const std::function<void()> &action) {
    malloc_trim(0);
    QElapsedTimer timer;
    timer.start();
    action();
    QApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// A plain box of Text1's size and scroll bar, so that a scroll bar appearing
// halfway costs the floor nothing that Text1 does not pay.
double floorMilliseconds(const QString &text) {
    QPlainTextEdit box;
    box.setGeometry(Form1().text1()->geometry());
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.show();
    QApplication::processEvents();
    return millisecondsOf([&] { box.setPlainText(text); });
}

void doubleClick(QPlainTextEdit *box) {
    QWidget *window = box->window();
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                       box->viewport()->mapTo(window, QPoint(10, 10)));
}

// Ctrl+Z as the user presses it; the box's menu undoes in place, which on a
// long line costs the layout of the whole line.
void pressUndo(QPlainTextEdit *box) {
    QTest::keySequence(box, QKeySequence::Undo);
}

struct Shape {
    QString (*make)(qsizetype megabytes);
    bool hasFloor = true;
    bool withMemory = false;
};

QString forumText(qsizetype megabytes) {
    return pastegen::generatePaste(megabytes * megabyte, 2026).text;
}
QString paragraph(qsizetype megabytes) {
    return pastegen::generateParagraph(megabytes * megabyte, 2026).text;
}
// A million whatever the size asked for.
QString millionCodes(qsizetype) {
    return pastegen::generateDistinctCodes(1'000'000, 2026);
}

// Each text is made once and kept for the whole run.
const QString &textOf(const Shape &shape, qsizetype megabytes) {
    static QMap<std::pair<void *, qsizetype>, QString> texts;
    const auto key = std::pair(reinterpret_cast<void *>(shape.make), megabytes);
    auto it = texts.find(key);
    if (it == texts.end())
        it = texts.insert(key, shape.make(megabytes));
    return *it;
}

void pasteAndFilter(benchmark::State &state, Shape shape) {
    const QString &text = textOf(shape, state.range(0));
    double floorMs = 0, pasteMs = 0, filterMs = 0, undoMs = 0, pasteMiB = 0, filterMiB = 0;
    QString count;
    for (auto _ : state) {
        floorMs = shape.hasFloor ? floorMilliseconds(text) : 0;
        Window window;
        QGuiApplication::clipboard()->setText(text);
        const auto paste = [&] {
            pasteMs = millisecondsOf([&] { window.form.command3()->click(); });
        };
        const auto filter = [&] {
            filterMs = millisecondsOf([&] { window.form.command1()->click(); });
        };
        if (shape.withMemory) {
            pasteMiB = addedMebibytes(paste);
            filterMiB = addedMebibytes(filter);
        } else {
            paste();
            filter();
        }
        state.SetIterationTime((pasteMs + filterMs) / 1000);
        count = window.form.text2()->text();
        // Ctrl+Z after Filter brings the paste back.
        undoMs = millisecondsOf([&] { pressUndo(window.form.text1()); });
        QGuiApplication::clipboard()->clear();
    }
    state.counters["floor_ms"] = floorMs;
    state.counters["paste_ms"] = pasteMs;
    state.counters["filter_ms"] = filterMs;
    state.counters["undo_ms"] = undoMs;
    if (shape.hasFloor) {
        state.counters["paste_x"] = pasteMs / floorMs;
        state.counters["filter_x"] = filterMs / floorMs;
        state.counters["both_x"] = (pasteMs + filterMs) / floorMs;
    }
    if (shape.withMemory) {
        state.counters["paste_MiB"] = pasteMiB;
        state.counters["filter_MiB"] = filterMiB;
    }
    state.counters["codes"] = count.toDouble();
    state.counters["MB"] = double(platform::utf8Size(text)) / double(megabyte);
}

// The double-click, Ctrl+Z and Add on a long line too: the double-click
// empties a pasted line and Ctrl+Z brings it back; Add runs over the list
// that Filter made of it.
void everyCommandOnALine(benchmark::State &state, Shape shape) {
    const QString &text = textOf(shape, state.range(0));
    double pasteMs = 0, clearMs = 0, undoMs = 0, filterMs = 0, addMs = 0;
    for (auto _ : state) {
        Window window;
        QGuiApplication::clipboard()->setText(text);
        pasteMs = millisecondsOf([&] { window.form.command3()->click(); });
        clearMs = millisecondsOf([&] { doubleClick(window.form.text1()); });
        undoMs = millisecondsOf([&] { pressUndo(window.form.text1()); });
        window.form.command3()->click();
        filterMs = millisecondsOf([&] { window.form.command1()->click(); });
        addMs = millisecondsOf([&] { window.form.command2()->click(); });
        state.SetIterationTime((pasteMs + clearMs + filterMs + addMs) / 1000);
        QGuiApplication::clipboard()->clear();
    }
    state.counters["paste_ms"] = pasteMs;
    state.counters["clear_ms"] = clearMs;
    state.counters["undo_ms"] = undoMs;
    state.counters["filter_ms"] = filterMs;
    state.counters["add_ms"] = addMs;
}

void registerAll() {
    const Shape forum{forumText};
    const Shape forumWithMemory{forumText, true, true};
    const Shape line{unbrokenLine, false};
    const Shape para{paragraph, false};
    const Shape codes{millionCodes};
    registerRepeated("forum_text", pasteAndFilter, forum, 1, 9);
    registerRepeated("forum_text", pasteAndFilter, forum, 5, 5);
    registerRepeated("forum_text", pasteAndFilter, forum, 10, 5);
    registerRepeated("forum_text", pasteAndFilter, forumWithMemory, 100, 3);
    registerRepeated("unbroken_line", pasteAndFilter, line, 1, 5);
    registerRepeated("unbroken_line", pasteAndFilter, line, 10, 3);
    registerRepeated("paragraph", pasteAndFilter, para, 1, 5);
    registerRepeated("paragraph", pasteAndFilter, para, 10, 3);
    registerRepeated("million_codes", pasteAndFilter, codes, 1, 5);
    registerRepeated("every_command_on_unbroken_line", everyCommandOnALine, line, 10, 3);
}

} // namespace

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv, registerAll);
}
