// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace platform {

/// What of a D-Bus address list (a `DBUS_SESSION_BUS_ADDRESS`) the hand-off
/// connects to: its unix:path= and unix:abstract= addresses, in their order.
/// The others are passed over, because connecting to them can wait without a
/// bound outside the event loop: tcp: and nonce-tcp: look a host name up,
/// unixexec: starts a program, launchd: and autolaunch: ask another program
/// for the address. unix: with dir=, tmpdir= or runtime= is for servers only.
struct UsableBusAddresses {
    /// The usable addresses as they stood, joined by ";": the list to connect to.
    QString connectable;
    /// The addresses passed over, as they stood.
    QStringList passedOver;
};

UsableBusAddresses usableBusAddresses(const QString &addressList);

/// The session bus's address list: DBUS_SESSION_BUS_ADDRESS, or else the
/// bus of the user's session at $XDG_RUNTIME_DIR/bus when that exists; empty
/// when there is neither (the bus is never started on demand).
QString sessionBusAddress();

} // namespace platform
