// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "lookup/file_name_lookup.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

namespace lookup {

/// Lets QCOMPARE show a lookup result.
inline char *toString(const LookupResult &result) {
    static constexpr const char *kinds[] = {"name", "no value", "failure", "cancelled"};
    const QString text = result.text.size() > 60 ? result.text.first(60) + u"…" : result.text;
    const QByteArray shown = QByteArray(kinds[int(result.kind)]) + " \"" + text.toUtf8() + '"';
    return qstrdup(shown.constData());
}

} // namespace lookup

Q_DECLARE_METATYPE(lookup::LookupResult)
