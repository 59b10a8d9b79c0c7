// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Figures for long lines in the real window: 粘贴 of one line of 1, 10, 100
// and 200 MB and of 100 MB in lines of 80 characters, each on a fresh window:
// the time until the box has painted the paste's beginning, the time until
// its layout is done (every paragraph laid out whole, the scroll bar's range
// true), and the memory the paste adds at its peak, in MiB and in bytes for
// each character pasted. Then Ctrl+End on a line of 10 MB, at once after the
// paste (the rest of the layout is done first) and once the layout is done.
//
// A plain QPlainTextEdit lays a line without spaces out at a cost that grows
// with the square of its length (73 s for 1 MB), so no floor is timed here;
// bench/window/pindrel_window_bench times Filter beside its floor.

#include "bench_main.h"
#include "fakes/inert_window.h"
#include "main_window/long_line_layout.h"
#include "window_bench_support.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

// The same characters as an unbroken line, in lines of 80.
QString linesOf80(qsizetype megabytes) {
    const QString line = unbrokenLine(megabytes);
    QString text;
    text.reserve(line.size() + line.size() / 40);
    for (qsizetype at = 0; at < line.size(); at += 80)
        text += QStringView(line).sliced(at, std::min<qsizetype>(80, line.size() - at)) + u"\r\n";
    return text;
}

// Notes the time of the first paint of a widget after it is armed.
class FirstPaint final : public QObject {
public:
    explicit FirstPaint(QWidget &widget) { widget.installEventFilter(this); }
    void arm(const QElapsedTimer &clock) {
        m_clock = &clock;
        m_milliseconds = -1;
    }
    double milliseconds() const { return m_milliseconds; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && m_clock != nullptr && m_milliseconds < 0)
            m_milliseconds = double(m_clock->nsecsElapsed()) / 1e6;
        return QObject::eventFilter(watched, event);
    }

private:
    const QElapsedTimer *m_clock = nullptr;
    double m_milliseconds = -1;
};

bool waitForLayout(main_window::LongLineLayout &layout) {
    QSignalSpy finished(&layout, &main_window::LongLineLayout::layoutFinished);
    return !layout.isLayingOut() || finished.wait(600'000);
}

void paste(benchmark::State &state, QString (*make)(qsizetype)) {
    const QString text = make(state.range(0));
    double paintMs = 0, doneMs = 0, addedMiB = 0;
    for (auto _ : state) {
        InertWindow window;
        QApplication::processEvents();
        QPlainTextEdit &box = *window.form.text1();
        FirstPaint firstPaint(*box.viewport());
        QGuiApplication::clipboard()->setText(text);
        addedMiB = addedMebibytes([&] {
            QElapsedTimer clock;
            clock.start();
            firstPaint.arm(clock);
            window.form.command3()->click();
            while (firstPaint.milliseconds() < 0)
                QApplication::processEvents(QEventLoop::WaitForMoreEvents);
            paintMs = firstPaint.milliseconds();
            if (!waitForLayout(*main_window::LongLineLayout::of(box)))
                state.SkipWithError("the layout did not finish in 10 minutes");
            doneMs = double(clock.nsecsElapsed()) / 1e6;
        });
        state.SetIterationTime(doneMs / 1000);
        QGuiApplication::clipboard()->clear();
    }
    state.counters["first_paint_ms"] = paintMs;
    state.counters["done_ms"] = doneMs;
    state.counters["added_MiB"] = addedMiB;
    state.counters["bytes_per_char"] = addedMiB * mebibyte / double(text.size());
}

void ctrlEnd(benchmark::State &state, bool afterLayout) {
    const QString text = unbrokenLine(state.range(0));
    double endMs = 0;
    for (auto _ : state) {
        InertWindow window;
        QPlainTextEdit &box = *window.form.text1();
        QGuiApplication::clipboard()->setText(text);
        window.form.command3()->click();
        if (afterLayout)
            waitForLayout(*main_window::LongLineLayout::of(box));
        box.setFocus();
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        endMs = double(clock.nsecsElapsed()) / 1e6;
        if (box.textCursor().position() != text.size())
            state.SkipWithError("the cursor is not at the end");
        state.SetIterationTime(endMs / 1000);
        QGuiApplication::clipboard()->clear();
    }
    state.counters["ctrl_end_ms"] = endMs;
}

void registerAll() {
    registerRepeated("paste_line", paste, unbrokenLine, 1, 5);
    registerRepeated("paste_line", paste, unbrokenLine, 10, 3);
    registerRepeated("paste_line", paste, unbrokenLine, 100, 1);
    registerRepeated("paste_line", paste, unbrokenLine, 200, 1);
    registerRepeated("paste_lines_of_80", paste, linesOf80, 100, 1);
    registerRepeated("ctrl_end_at_once", ctrlEnd, false, 10, 3);
    registerRepeated("ctrl_end_laid_out", ctrlEnd, true, 10, 3);
}

} // namespace

int main(int argc, char **argv) {
    return runWindowBenchmarks(argc, argv, registerAll);
}
