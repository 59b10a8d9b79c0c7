// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFile>

/// The process's peak resident memory, from /proc: reset it before a case and
/// read it after, to see what the case itself needed.
namespace peak_memory {

/// Makes the peak equal the present resident size; false when the system
/// does not allow it.
inline bool reset() {
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

/// A size the kernel gives in /proc/self/status ("VmHWM:", "VmRSS:"), in
/// bytes; -1 when it cannot be read.
inline qint64 statusBytes(QByteArrayView field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

/// The peak resident size in bytes since the start or the last reset; -1 when
/// it cannot be read.
inline qint64 bytes() {
    return statusBytes("VmHWM:");
}

/// The present resident size in bytes; -1 when it cannot be read.
inline qint64 residentBytes() {
    return statusBytes("VmRSS:");
}

} // namespace peak_memory
