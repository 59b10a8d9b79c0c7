// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

/// What ends a line in the window's texts and in every text the commands
/// write there: CR LF.
inline const QString lineBreak = QStringLiteral("\r\n");

} // namespace platform
