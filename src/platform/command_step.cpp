// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/command_step.h"

namespace platform {

Q_LOGGING_CATEGORY(commandFailures, "pindrel.commands", QtInfoMsg)

void noteCaughtFailure(const char *where, const std::exception &failure) {
    qCDebug(commandFailures, "%s failed and was skipped: %s", where, failure.what());
}

} // namespace platform
