// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/dbus/bus_address.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// A client's unix: address names exactly one socket, by path= or abstract=.
bool isClientUnixAddress(QStringView address) {
    if (!address.startsWith(u"unix:"))
        return false;
    int sockets = 0;
    for (QStringView pair : address.sliced(5).split(u',')) {
        const QStringView key = pair.left(pair.indexOf(u'='));
        if (!pair.contains(u'='))
            return false;
        if (key == u"path" || key == u"abstract")
            ++sockets;
        else if (key != u"guid")
            return false;
    }
    return sockets == 1;
}

} // namespace

UsableBusAddresses usableBusAddresses(const QString &addressList) {
    UsableBusAddresses usable;
    QStringList connectable;
    for (const QString &address : addressList.split(u';', Qt::SkipEmptyParts)) {
        if (isClientUnixAddress(address))
            connectable.append(address);
        else
            usable.passedOver.append(address);
    }
    usable.connectable = connectable.join(u';');
    return usable;
}

QString sessionBusAddress() {
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return {};
    const QString socket = runtime + u"/bus"_s;
    if (!QFileInfo::exists(socket))
        return {};
    // A value may hold [-0-9A-Za-z_/.\*] as they are and every other byte
    // %-escaped: URI's unreserved characters but "~", and "/\*".
    return u"unix:path="_s + QString::fromLatin1(socket.toUtf8().toPercentEncoding("/\\*", "~"));
}

} // namespace platform
