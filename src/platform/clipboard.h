// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace platform {

/// The system clipboard, read as plain text.
class Clipboard {
public:
    Clipboard() = default;
    Clipboard(const Clipboard &) = delete;
    Clipboard &operator=(const Clipboard &) = delete;
    virtual ~Clipboard() = default;

    /// The clipboard's text: empty when it holds no text (nothing, a picture,
    /// files); no value when the clipboard could not be read at all.
    virtual std::optional<QString> text() = 0;
};

} // namespace platform
