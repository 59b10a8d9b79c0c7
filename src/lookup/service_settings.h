// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <chrono>

namespace lookup {

/// Where the service is and how long a page may stall: made once at start-up
/// and handed to every command that reaches the service. Every member has a
/// default, so that a test names only those it needs.
struct ServiceSettings {
    /// Scheme, host and optional port of the file and folder pages.
    QString pageRoot{};
    /// Scheme, host and optional port of the download links.
    QString linkRoot{};
    /// The folder whose address opens every link list.
    QString folderCode{};
    /// Longest wait for any progress of one page request.
    std::chrono::milliseconds pageTimeout{};
};

/// The settings the program runs with: the addresses it was built with
/// (cmake/ServiceAddresses.cmake) and the page time-out.
ServiceSettings configuredServiceSettings();

} // namespace lookup
