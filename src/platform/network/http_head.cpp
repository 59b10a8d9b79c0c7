// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/network/http_head.h"

#include "platform/network/http_syntax.h"

namespace platform {

using namespace http_syntax;

std::optional<int> HttpHead::statusOf(QByteArrayView line) {
    // Twelve bytes is exactly "HTTP/1.1 200", a status line without a reason phrase. Checking the
    // size first keeps every index below, and the slice at 9, inside the line.
    if (line.size() < 12 || !line.startsWith("HTTP/") || !isDigit(line[5]) || line[6] != '.' ||
        !isDigit(line[7]) || line[8] != ' ')
        return std::nullopt;
    const QByteArrayView code = line.sliced(9, 3);
    // A fourth digit is refused rather than cut off: "HTTP/1.1 2000" has '0' at index 12, where
    // only a space may stand.
    if (!allOf(code, isDigit) || (line.size() > 12 && line[12] != ' '))
        return std::nullopt;
    return code.toInt();
}

void HttpHead::addLine(QByteArrayView line) {
    if (!line.isEmpty() && isBlank(line.front())) {
        // An old-style continuation of the field before.
        if (!m_fields.isEmpty())
            m_fields.last().second += ' ' + trimmed(line).toByteArray();
        return;
    }
    const qsizetype colon = line.indexOf(':');
    // Skips a line without a colon (-1) and one with nothing before it (0). Splitting at the first
    // colon keeps later ones in the value, as in "Host: a:80".
    if (colon > 0)
        m_fields.append({trimmed(line.first(colon)).toByteArray().toLower(),
                         trimmed(line.sliced(colon + 1)).toByteArray()});
}

QByteArray HttpHead::value(QByteArrayView name) const {
    for (const auto &[field, value] : m_fields) {
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

QByteArrayList HttpHead::values(QByteArrayView name) const {
    QByteArrayList found;
    for (const auto &[field, value] : m_fields) {
        // An exact comparison, unlike the one in value(): stored names are in lower case, so a
        // name passed with capitals finds nothing.
        if (field == name)
            found.append(value);
    }
    return found;
}

QList<QByteArray> HttpHead::listMembers(QByteArrayView name) const {
    QList<QByteArray> members;
    for (const QByteArray &value : values(name)) {
        for (const QByteArray &member : value.split(',')) {
            const QByteArray item = trimmed(member).toByteArray().toLower();
            // Without these, "identity" alone gives an empty list, which callers take as no coding
            // at all.
            if (!item.isEmpty() && item != "identity")
                members.append(item);
        }
    }
    return members;
}

} // namespace platform
