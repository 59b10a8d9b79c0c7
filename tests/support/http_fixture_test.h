// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fixtures/http_fixture_server.h"

#include <QObject>
#include <QTest>

#include <memory>

/// The base of a test class whose functions talk to a fixture server of their
/// own: a fresh one listens on 127.0.0.1 before each test function and is gone
/// after it, so no function sees another's replies or requests.
class HttpFixtureTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<fixtures::HttpFixtureServer> m_server;

private Q_SLOTS:
    void init() {
        m_server = std::make_unique<fixtures::HttpFixtureServer>();
        QVERIFY(m_server->listen());
    }
    void cleanup() { m_server.reset(); }
};
