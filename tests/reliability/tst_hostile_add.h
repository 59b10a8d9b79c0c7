#pragma once

#include "fixtures/http_fixture_server.h"
#include "platform/network/qt_http_client.h"

#include <QObject>

#include <memory>

/// A whole Add over the real HTTP client against a server whose every page
/// misbehaves in its own way.
class TestHostileAdd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void eachFetchWithoutAPageIsAFailure_data();
    void eachFetchWithoutAPageIsAFailure();
    void batchGoesOnPastEveryBrokenPage();
    void stopEndsATrickledLookupAndHandsNothingOver();

private:
    std::unique_ptr<fixtures::HttpFixtureServer> m_server;
    platform::QtHttpClient m_http;
};
