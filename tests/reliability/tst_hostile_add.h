// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http_fixture_test.h"
#include "platform/network/curl_http_client.h"

#include <QObject>

#include <memory>

/// A whole Add over the real HTTP client against a server whose every page
/// misbehaves in its own way.
class TestHostileAdd : public HttpFixtureTest {
    Q_OBJECT

private Q_SLOTS:
    void eachFetchWithoutAPageIsAFailure_data();
    void eachFetchWithoutAPageIsAFailure();
    void batchGoesOnPastEveryBrokenPage();
    void stopEndsATrickledLookupAndHandsNothingOver();

private:
    platform::CurlHttpClient m_http;
};
