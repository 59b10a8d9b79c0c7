// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/batch_progress.h"

#include <QString>
#include <QStringList>

#include <functional>

/// Records what the batch showed; never stopped unless told to ask for a stop.
class FakeProgress final : public platform::BatchProgress {
public:
    void begin(qint64 count) override {
        events.append(QStringLiteral("begin ") + QString::number(count));
    }
    void lookingUp(qint64 number, const QString &code) override {
        events.append(QString::number(number) + u' ' + code);
    }
    bool stopRequested() const override { return stop; }
    void handingOver(std::function<void()> stop) override {
        events.append(QStringLiteral("handing over"));
        stopWaiting = std::move(stop);
    }
    void end() override {
        events.append(QStringLiteral("end"));
        stopWaiting = {};
    }

    /// Presses "取消" as the user does.
    void pressCancel() {
        stop = true;
        if (stopWaiting)
            stopWaiting();
    }

    QStringList events;
    bool stop = false;
    /// What a stop does during the hand-off.
    std::function<void()> stopWaiting;
};
