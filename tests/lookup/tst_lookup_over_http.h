// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http_fixture_test.h"
#include "platform/network/curl_http_client.h"

#include <QObject>

#include <memory>

// Declares the cases that run the lookup over HTTP against the server supplied by the base class.
// The client is a member they share, so that the cancel case can abort it while a call is still
// running.
class TestLookupOverHttp : public HttpFixtureTest {
    Q_OBJECT

private Q_SLOTS:
    void fetchSendsWhatTheModeSays_data();
    void fetchSendsWhatTheModeSays();
    void fetchGivesThePageOnlyFor200_data();
    void fetchGivesThePageOnlyFor200();
    void getnameReadsEachKindOfPage_data();
    void getnameReadsEachKindOfPage();
    void getnameReportsEachFailureOnce_data();
    void getnameReportsEachFailureOnce();
    void anEditedDotLineStaysOneSegment();
    void cancelEndsTheLookupWithoutAMessage();

private:
    platform::CurlHttpClient m_http;
};
