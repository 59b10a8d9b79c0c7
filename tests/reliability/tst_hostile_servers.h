#pragma once

#include "fixtures/http_fixture_server.h"
#include "platform/network/qt_http_client.h"

#include <QObject>

#include <memory>

/// The page fetch and the lookup against servers that misbehave on purpose.
class TestHostileServers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void lookupSurvivesEachServer_data();
    void lookupSurvivesEachServer();
    void noAnswerAtAllTimesOut();
    void cancelEndsATrickledBody();
    void oversizedBodiesStayBoundedInMemory_data();
    void oversizedBodiesStayBoundedInMemory();

private:
    std::unique_ptr<fixtures::HttpFixtureServer> m_server;
    platform::QtHttpClient m_http;
};
