// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCoreApplication>
#include <QTimer>

#include <unistd.h>

namespace demo {

/// Ends the application when the process that started it is gone, so that a
/// demo script stopped by force leaves nothing of the demo running.
inline void quitWithParent(QCoreApplication &app) {
    const pid_t parent = getppid();
    auto *timer = new QTimer(&app);
    QObject::connect(timer, &QTimer::timeout, &app, [parent] {
        if (getppid() != parent)
            QCoreApplication::exit(3);
    });
    timer->start(250);
}

} // namespace demo
