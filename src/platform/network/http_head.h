// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>
#include <QList>

#include <optional>
#include <utility>

namespace platform {

/// The header fields of one HTTP answer, as their lines come: names compared
/// without letter case, old-style continuation lines joined to the field
/// before, lines without a name skipped.
class HttpHead {
public:
    /// The status code of a status line: "HTTP/" digit "." digit, a space,
    /// three digits, then the end or a space; no value for any other line.
    static std::optional<int> statusOf(QByteArrayView line);

    /// Takes one field line (not the empty line that ends the head).
    void addLine(QByteArrayView line);
    void clear() { m_fields.clear(); }

    /// The value of the first field of that name; empty when there is none.
    QByteArray value(QByteArrayView name) const;
    /// The values of every field of that name, in order.
    QByteArrayList values(QByteArrayView name) const;
    /// The members of the comma-separated lists in every field of that
    /// (lower-case) name, in lower case, without "identity" or empty ones.
    QList<QByteArray> listMembers(QByteArrayView name) const;

private:
    /// Names in lower case, with their values.
    QList<std::pair<QByteArray, QByteArray>> m_fields;
};

} // namespace platform
