// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <exception>

namespace platform {

/// Runs one step of a command as a unit: a failure (a seam's exception) skips
/// the rest of the step, never the steps after it, and nothing reaches the
/// event loop.
template<typename Step> void runStep(Step &&step) {
    try {
        step();
    } catch (const std::exception &) {
    }
}

} // namespace platform
