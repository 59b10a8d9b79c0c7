// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLoggingCategory>

#include <exception>

namespace platform {

/// What the commands catch and carry on past: a developer's switch, off
/// unless QT_LOGGING_RULES="pindrel.commands.debug=true" turns it on. The
/// program itself keeps no log and tells the user nothing of these.
Q_DECLARE_LOGGING_CATEGORY(commandFailures)

/// Notes a failure that a command caught, under commandFailures.
void noteCaughtFailure(const char *where, const std::exception &failure);

/// Runs one step of a command as a unit: a failure (a seam's exception) skips
/// the rest of the step, never the steps after it, and nothing reaches the
/// event loop.
template<typename Step> void runStep(Step &&step) {
    try {
        step();
    } catch (const std::exception &failure) {
        noteCaughtFailure("a step of a command", failure);
    }
}

} // namespace platform
