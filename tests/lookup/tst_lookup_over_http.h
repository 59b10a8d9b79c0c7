#pragma once

#include "fixtures/http_fixture_server.h"
#include "platform/network/qt_http_client.h"

#include <QObject>

#include <memory>

class TestLookupOverHttp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void fetchSendsWhatTheModeSays_data();
    void fetchSendsWhatTheModeSays();
    void fetchGivesThePageOnlyFor200_data();
    void fetchGivesThePageOnlyFor200();
    void getnameReadsEachKindOfPage_data();
    void getnameReadsEachKindOfPage();
    void getnameReportsEachFailureOnce_data();
    void getnameReportsEachFailureOnce();
    void cancelEndsTheLookupWithoutAMessage();

private:
    std::unique_ptr<fixtures::HttpFixtureServer> m_server;
    platform::QtHttpClient m_http;
};
