// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/input_guard.h"

#include "platform/command_step.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <exception>

namespace main_window {

namespace {

bool isUserInput(const QEvent &event) {
    switch (event.type()) {
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return true;
    default:
        // Mouse, key, wheel, touch, tablet and context-menu events.
        return event.isInputEvent();
    }
}

} // namespace

InputGuard::InputGuard(QWidget &window)
    : m_window(window) {}

bool InputGuard::run(const std::function<void()> &command) {
    if (m_running)
        return false;
    m_running = true;
    QCoreApplication::instance()->installEventFilter(this);
    try {
        command();
    } catch (const std::exception &failure) {
        // A failing command ends; it must not take the event loop with it.
        platform::noteCaughtFailure("a command", failure);
    }
    // Input that queued while the command ran without an event loop is
    // dropped here too, rather than handled once the command has ended.
    QCoreApplication::processEvents();
    QCoreApplication::instance()->removeEventFilter(this);
    m_running = false;
    return true;
}

bool InputGuard::eventFilter(QObject *watched, QEvent *event) {
    if (isUserInput(*event) && isForWindow(watched))
        return true;
    return QObject::eventFilter(watched, event);
}

bool InputGuard::isForWindow(const QObject *receiver) const {
    if (receiver->isWidgetType())
        return static_cast<const QWidget *>(receiver)->window() == &m_window;
    if (receiver->isWindowType())
        return receiver == m_window.windowHandle();
    return false;
}

} // namespace main_window
