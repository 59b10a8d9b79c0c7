// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "handoff/downlinks.h"

namespace handoff {

std::optional<QString> downlinks;

} // namespace handoff
