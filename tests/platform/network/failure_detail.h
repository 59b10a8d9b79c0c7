// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QMetaEnum>
#include <QString>
#include <QStringList>

/// The detail of a failure in one line, for comparing: each field that is
/// filled, as "name=value", in a fixed order.
inline QString detailOf(const platform::HttpFailure &failure) {
    QStringList fields;
    if (!failure.address.isEmpty())
        fields.append(u"address=" + failure.address);
    if (!failure.excerpt.isEmpty())
        fields.append(u"excerpt=" + QString::fromLatin1(failure.excerpt));
    if (failure.limit != 0)
        fields.append(u"limit=" + QString::number(failure.limit));
    if (failure.expected != 0)
        fields.append(u"expected=" + QString::number(failure.expected));
    if (failure.received != 0)
        fields.append(u"received=" + QString::number(failure.received));
    if (!failure.libraryMessage.isEmpty())
        fields.append(u"library=" + failure.libraryMessage);
    if (failure.proxyStatus != 0)
        fields.append(u"proxy=" + QString::number(failure.proxyStatus));
    const QMetaEnum problems = QMetaEnum::fromType<platform::TlsProblem>();
    for (const platform::TlsIssue &issue : failure.tlsIssues) {
        QString field = u"tls=" + QString::fromLatin1(problems.valueToKey(int(issue.problem)));
        if (issue.date.isValid())
            field += u'@' + issue.date.toUTC().toString(u"yyyy-MM-dd");
        fields.append(field);
    }
    return fields.join(u' ');
}
