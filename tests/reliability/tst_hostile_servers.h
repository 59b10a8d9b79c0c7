// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http_fixture_test.h"
#include "platform/network/curl_http_client.h"

#include <QObject>

#include <memory>

/// The page fetch and the lookup against servers that misbehave on purpose.
class TestHostileServers : public HttpFixtureTest {
    Q_OBJECT

private Q_SLOTS:
    void lookupSurvivesEachServer_data();
    void lookupSurvivesEachServer();
    void noAnswerAtAllTimesOut();
    void cancelEndsATrickledBody();
    void oversizedBodiesStayBoundedInMemory_data();
    void oversizedBodiesStayBoundedInMemory();

private:
    platform::CurlHttpClient m_http;
};
