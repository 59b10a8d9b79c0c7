// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http_fixture_test.h"
#include "platform/network/curl_http_client.h"

#include <QObject>

/// The libcurl client against the fixture server and proxy on loopback.
class TestCurlHttpClient : public HttpFixtureTest {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();

    void sendsTheRequestAsDescribed_data();
    void sendsTheRequestAsDescribed();
    void givesBackTheWholeAnswer_data();
    void givesBackTheWholeAnswer();
    void readsWholeAnswers_data();
    void readsWholeAnswers();
    void brokenAnswersFailWithTheirOwnKind_data();
    void brokenAnswersFailWithTheirOwnKind();
    void failuresKeepWhatBrokeTheAnswer_data();
    void failuresKeepWhatBrokeTheAnswer();
    void failsWithAKindAndItsDetail_data();
    void failsWithAKindAndItsDetail();
    void failsOverTlsWithTheCertificatesProblems_data();
    void failsOverTlsWithTheCertificatesProblems();
    void readsAPageOverTls();
    void checksTheNamesOfTheCertificate_data();
    void checksTheNamesOfTheCertificate();
    void triesIpv4WhenIpv6DoesNotAnswer();
    void goesThroughTheProxyTheEnvironmentNames_data();
    void goesThroughTheProxyTheEnvironmentNames();
    void aTrickleOutlastsTheTimeOut();
    void aHandshakeTooSlowIsNoSilence();
    void followsARedirect();
    void followsTenRedirectsAtMost();
    void asksForTheTargetAsItIs_data();
    void asksForTheTargetAsItIs();
    void abortEndsTheRequestInFlight();
    void abortEndsTheLookupOfAName();
    void abortWhileIdleChangesNothing();
    void refusesASecondRequestWhileOneIsInFlight();
    void keepsNoCookie();
    void reusesNoConnection();
    void resolvesTheNameOfEachRequestAnew();

private:
    /// The answer to a request for a page that the server sends as `bytes`.
    platform::HttpOutcome sendRaw(const QByteArray &bytes);

    platform::CurlHttpClient m_client;
};
