// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {
class MainView;
class RegexEngineFactory;
} // namespace platform

namespace filtering {

/// The Filter command: replaces Text1 with the de-duplicated code list found in
/// it, writes the count into Text2 and enables Add when it is above zero. It
/// searches with the code scanner, or with `engines` where they are given
/// (findcodes.h says why).
void filter(platform::MainView &view);
void filter(platform::MainView &view, const platform::RegexEngineFactory &engines);

} // namespace filtering
