// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clipboard.h"

#include <stdexcept>

/// A clipboard that holds a given text, gives no answer, holds too much, or
/// fails.
class FakeClipboard final : public platform::Clipboard {
public:
    /// What text() hands out.
    platform::ClipboardText content;
    /// Makes text() throw, as a failing clipboard call would.
    bool throws = false;

    platform::ClipboardText text() override {
        if (throws)
            throw std::runtime_error("the clipboard failed");
        return content;
    }
};
