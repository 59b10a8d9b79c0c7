// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lookup/service_settings.h"

#include "service_addresses.h"

namespace lookup {

namespace {

// Long enough for a slow server: the wait counts from the last byte received,
// so a page that keeps arriving never times out.
constexpr std::chrono::milliseconds pageTimeout{50'000};

} // namespace

ServiceSettings configuredServiceSettings() {
    return {.pageRoot = service_addresses::pageRoot.toString(),
            .linkRoot = service_addresses::linkRoot.toString(),
            .folderCode = service_addresses::folderCode.toString(),
            .pageTimeout = pageTimeout};
}

} // namespace lookup
