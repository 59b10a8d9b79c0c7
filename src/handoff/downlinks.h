// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

namespace handoff {

/// The link list of the last Add: the folder address, then "|" + link + ";" +
/// name for every code that resolved. No value until the first Add; every Add
/// resets it at its start and leaves its list here until the next one.
extern std::optional<QString> downlinks;

} // namespace handoff
