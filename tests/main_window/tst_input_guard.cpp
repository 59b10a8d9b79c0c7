// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tst_input_guard.h"

#include "main_window/input_guard.h"
#include "window_test_main.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;
using main_window::InputGuard;

namespace {

// Checks that a guarded window gets no user input while a command runs, and gets it again
// afterwards. Each test builds a guarded window and a second one, passes a lambda to the guard's
// run() as the command, and reads the counters that the buttons keep of the events reaching them.
// The events are sent directly, queued or simulated by QTest, depending on the test. The function
// here decides which event types count as input.
bool isUserAction(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

/// A button that counts the clicks, keys and wheel turns it receives; the
/// hover events of a pointer resting on it do not count.
class CountingButton final : public QPushButton {
public:
    using QPushButton::QPushButton;
    int inputs = 0;
    int paints = 0;

protected:
    // Counts first and then hands the event on, so the button still behaves normally. An event
    // stopped by an event filter never gets here, so the counters show only what was really
    // delivered.
    bool event(QEvent *event) override {
        if (isUserAction(event->type()))
            ++inputs;
        if (event->type() == QEvent::Paint)
            ++paints;
        return QPushButton::event(event);
    }
};

/// A guarded window with a button, and a second window beside it.
struct Windows {
    // The guard refers to this window and is declared after it, so it is destroyed first. Each
    // button belongs to its parent window, which deletes it.
    QWidget guarded;
    CountingButton *inside = new CountingButton(u"inside"_s, &guarded);
    QWidget other;
    CountingButton *outside = new CountingButton(u"outside"_s, &other);
    InputGuard guard{guarded};

    Windows() {
        guarded.show();
        other.show();
        // The painting test needs a window that is already on screen, since a hidden one gets no
        // paint events.
        QVERIFY(QTest::qWaitForWindowExposed(&guarded));
    }
};

// Gives null for an unknown kind, which the table-driven test catches with QVERIFY before sending.
std::unique_ptr<QEvent> inputEvent(const QString &kind) {
    const QPointF at(5, 5);
    if (kind == u"mouse press")
        return std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, at, at, Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier);
    // On a release the left button is the cause but is no longer held, so the set of held buttons
    // is empty.
    if (kind == u"mouse release")
        return std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, at, at, Qt::LeftButton,
                                             Qt::NoButton, Qt::NoModifier);
    if (kind == u"double-click")
        return std::make_unique<QMouseEvent>(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton,
                                             Qt::LeftButton, Qt::NoModifier);
    if (kind == u"key")
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s);
    if (kind == u"wheel")
        return std::make_unique<QWheelEvent>(at, at, QPoint(), QPoint(0, 120), Qt::NoButton,
                                             Qt::NoModifier, Qt::NoScrollPhase, false);
    return nullptr;
}

} // namespace

void TestInputGuard::inputToTheWindowIsDroppedDuringACommand_data() {
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"mouse press", "mouse release", "double-click", "key", "wheel"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestInputGuard::inputToTheWindowIsDroppedDuringACommand() {
    QFETCH(QString, kind);
    Windows windows;
    const bool ran = windows.guard.run([&] {
        for (QWidget *target :
             {static_cast<QWidget *>(windows.inside), static_cast<QWidget *>(windows.outside)}) {
            const std::unique_ptr<QEvent> event = inputEvent(kind);
            QVERIFY(event);
            // sendEvent delivers before it returns, so both counters are final when the command
            // ends. A new event is made for each target because delivery can change its accepted
            // state.
            QApplication::sendEvent(target, event.get());
        }
    });
    QVERIFY(ran);
    QCOMPARE(windows.inside->inputs, 0);
    // Other windows, such as the progress dialog and the boxes, keep their input.
    QCOMPARE(windows.outside->inputs, 1);
}

void TestInputGuard::inputQueuedDuringACommandIsNotHandledAfterIt() {
    Windows windows;
    int clicks = 0;
    QObject::connect(windows.inside, &QPushButton::clicked, windows.inside, [&] { ++clicks; });
    windows.guard.run([&] {
        // A command that runs no event loop: the click waits in the queue.
        QTest::mouseClick(windows.guarded.windowHandle(), Qt::LeftButton, {},
                          windows.inside->geometry().center());
        // postEvent takes ownership of the event, so the unique_ptr has to let go of it.
        QCoreApplication::postEvent(windows.inside, inputEvent(u"key"_s).release());
    });
    // The command is over by now, so whatever is still queued from its time would be delivered
    // here; neither the raw input nor a click may arrive.
    QCoreApplication::processEvents();
    QCOMPARE(windows.inside->inputs, 0);
    QCOMPARE(clicks, 0);
}

void TestInputGuard::paintingGoesOnDuringACommand() {
    Windows windows;
    windows.guard.run([&] {
        // Showing the window may already have painted the button, so the test looks for an
        // increase rather than a fixed number.
        const int before = windows.inside->paints;
        windows.inside->update();
        // QTRY_VERIFY processes events while it waits, so the paint has to arrive while the
        // command is still running.
        QTRY_VERIFY(windows.inside->paints > before);
    });
}

void TestInputGuard::aCommandStartedDuringAnotherIsIgnored() {
    Windows windows;
    int inner = 0;
    bool nestedRan = true;
    windows.guard.run([&] {
        QVERIFY(windows.guard.isRunning());
        // The nested run must return false without calling its lambda, so inner stays 0. Once the
        // outer command has ended, the same kind of call returns true and raises inner to 1.
        nestedRan = windows.guard.run([&] { ++inner; });
    });
    QVERIFY(!nestedRan);
    QCOMPARE(inner, 0);
    QVERIFY(!windows.guard.isRunning());
    QVERIFY(windows.guard.run([&] { ++inner; }));
    QCOMPARE(inner, 1);
}

void TestInputGuard::aFailingCommandFreesTheGuard() {
    Windows windows;
    // The exception does not leave run(), and the result is still true: it tells that the command
    // was started, not that it succeeded.
    QVERIFY(windows.guard.run([] { throw std::runtime_error("the command failed"); }));
    QVERIFY(!windows.guard.isRunning());
    QTest::mouseClick(windows.inside, Qt::LeftButton);
    // A click is a press and a release, so two inputs show that the guard lets events through
    // again.
    QCOMPARE(windows.inside->inputs, 2);
}

void TestInputGuard::inputPassesWhenNoCommandRuns() {
    Windows windows;
    // An empty command goes first, so that input is tested after the guard has been taken and
    // released once.
    windows.guard.run([] {});
    int clicks = 0;
    QObject::connect(windows.inside, &QPushButton::clicked, windows.inside, [&] { ++clicks; });
    QTest::mouseClick(windows.inside, Qt::LeftButton);
    QTest::keyClick(windows.inside, Qt::Key_Space);
    // One click comes from the mouse and one from Space, which activates a focused or directly
    // addressed push button.
    QCOMPARE(clicks, 2);
}

PINDREL_WINDOW_TEST_MAIN(TestInputGuard)
