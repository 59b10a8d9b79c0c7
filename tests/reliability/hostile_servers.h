// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fixtures/http_fixture_server.h"

#include <QByteArray>
#include <QList>
#include <QString>

/// Servers that misbehave on purpose, shared by the lookup's and Add's tests.
namespace hostile {

/// The file page that the well-behaved answers carry.
extern const QByteArray namePage;
/// The name in namePage.
inline const QString pageName = QStringLiteral("报告.pdf");
/// The box of a fetch that waited the tests' short time-out.
extern const QString timedOut;

/// How long a lookup may wait in a case: short where the time-out is the
/// case, so that a loaded machine never turns a slow valid answer into one.
int timeoutFor(const QString &message);

/// Whether `shown` is `expected`, where an `expected` ending in "*" only has
/// to start with the rest and say more.
bool matches(const QString &shown, const QString &expected);

struct Server {
    QByteArray name;
    fixtures::FixtureReply reply;
    /// The box the fetch shows; empty for an answer that is a whole page
    /// holding namePage's name.
    QString message;
};

/// Every hostile behaviour of the fixture server, with what comes of it.
QList<Server> servers();

} // namespace hostile
