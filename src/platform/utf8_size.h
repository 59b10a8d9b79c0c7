// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QChar>
#include <QStringView>

namespace platform {

/// The bytes of `text` in UTF-8, counted without encoding it, so that a huge
/// text is measured without a copy: a pair of surrogates takes four bytes and
/// any other unit at most three.
inline qint64 utf8Size(QStringView text) {
    qint64 size = 0;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at].unicode();
        if (unit < 0x80) {
            size += 1;
        } else if (unit < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(unit) && at + 1 < text.size() &&
                   QChar::isLowSurrogate(text[at + 1].unicode())) {
            size += 4;
            ++at;
        } else {
            size += 3;
        }
    }
    return size;
}

} // namespace platform
