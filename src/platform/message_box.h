// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

/// Modal message boxes. Every box the program shows goes through here, so
/// that tests can answer them without a display.
class MessageBox {
public:
    MessageBox() = default;
    MessageBox(const MessageBox &) = delete;
    MessageBox &operator=(const MessageBox &) = delete;
    virtual ~MessageBox() = default;

    /// Shows a modal box with an information icon, one OK button and the given
    /// title; returns when the user has closed it.
    virtual void information(const QString &title, const QString &text) = 0;
};

} // namespace platform
