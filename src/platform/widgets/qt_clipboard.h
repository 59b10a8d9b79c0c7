// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/clipboard.h"

namespace platform {

/// The system clipboard: on X11 read directly from its owner within a bound,
/// elsewhere (and for the window's own clipboard) through QClipboard.
class QtClipboard final : public Clipboard {
public:
    ClipboardText text() override;
};

} // namespace platform
