// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

/// The name lookups of the executable that links test_resolver.cpp, which
/// takes the C library's getaddrinfo() away from libcurl's resolver thread,
/// so that no test looks a name up through the system: numeric addresses are
/// read as such, a lookup of stalledName waits until released, as a resolver
/// that gets no answer does, countedName has the address 127.0.0.1, and every
/// other name has no address.
namespace test_resolver {

inline constexpr const char *stalledName = "stalled.test";
inline constexpr const char *countedName = "counted.test";

/// The lookups of countedName so far.
int countedLookups();

/// Whether a lookup of stalledName is waiting now.
bool stalledLookupWaiting();
/// Ends the lookups of stalledName that wait, with no address; later ones end at once.
void releaseStalledLookups();

} // namespace test_resolver
