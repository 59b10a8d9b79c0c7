// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clipboard.h"

#include <stdexcept>

/// A clipboard that holds a given text, holds nothing readable, or fails.
class FakeClipboard final : public platform::Clipboard {
public:
    /// What text() hands out; no value stands for a clipboard that another
    /// program holds open.
    std::optional<QString> content;
    /// Makes text() throw, as a failing clipboard call would.
    bool throws = false;

    std::optional<QString> text() override {
        if (throws)
            throw std::runtime_error("the clipboard failed");
        return content;
    }
};
