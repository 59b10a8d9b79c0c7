// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http_fixture_test.h"
#include "platform/network/qt_http_client.h"

#include <QObject>

#include <memory>

/// The Qt client against the fixture server on 127.0.0.1.
class TestQtHttpClient : public HttpFixtureTest {
    Q_OBJECT

private Q_SLOTS:
    void sendsTheRequestAsDescribed_data();
    void sendsTheRequestAsDescribed();
    void givesBackTheWholeAnswer_data();
    void givesBackTheWholeAnswer();
    void failsWithAKindAndItsDetail_data();
    void failsWithAKindAndItsDetail();
    void failsOverTlsWithTheCertificatesProblems_data();
    void failsOverTlsWithTheCertificatesProblems();
    void readsAPageOverTls();
    void aTrickleOutlastsTheTimeOut();
    void followsARedirect();
    void followsTenRedirectsAtMost();
    void abortEndsTheRequestInFlight();
    void abortWhileIdleChangesNothing();
    void refusesASecondRequestWhileOneIsInFlight();
    void keepsNoCookie();
    void reusesNoConnection();

private:
    platform::QtHttpClient m_client;
};
