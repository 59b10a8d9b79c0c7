// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/selection_text.h"

namespace platform {
namespace {

// UTF-8 first; STRING is Latin-1 by definition. Owners that send plain
// text/plain send UTF-8 in practice.
const QList<QByteArray> &textTargetsByPreference() {
    static const QList<QByteArray> targets{"UTF8_STRING", "text/plain;charset=utf-8", "STRING",
                                           "text/plain"};
    return targets;
}

// The text of the first of `targets` that the owner gives; empty when it
// gives none of them.
std::optional<QString> readFirstTextOf(SelectionOwner &owner, const QList<QByteArray> &targets) {
    for (const QByteArray &target : targets) {
        QByteArray data;
        switch (owner.convert(target, data)) {
        case SelectionAnswer::Given:
            return decodeSelectionText(target, data);
        case SelectionAnswer::Refused:
            continue;
        case SelectionAnswer::NoOwner:
            return QString();
        case SelectionAnswer::NoAnswer:
            return std::nullopt;
        }
    }
    return QString();
}

} // namespace

QList<QByteArray> textTargetsAmong(const QList<QByteArray> &offered) {
    QList<QByteArray> chosen;
    for (const QByteArray &target : textTargetsByPreference()) {
        if (offered.contains(target))
            chosen.append(target);
    }
    return chosen;
}

QString decodeSelectionText(const QByteArray &target, const QByteArray &data) {
    if (target == "STRING")
        return QString::fromLatin1(data);
    // Broken sequences become U+FFFD rather than cutting the text short.
    return QString::fromUtf8(data);
}

std::optional<QString> readSelectionText(SelectionOwner &owner) {
    QList<QByteArray> offered;
    switch (owner.targets(offered)) {
    case SelectionAnswer::Given:
        return readFirstTextOf(owner, textTargetsAmong(offered));
    case SelectionAnswer::Refused:
        return readFirstTextOf(owner, textTargetsByPreference());
    case SelectionAnswer::NoOwner:
        return QString();
    case SelectionAnswer::NoAnswer:
        break;
    }
    return std::nullopt;
}

} // namespace platform
