#pragma once

#include "fixtures/http_fixture_server.h"
#include "platform/network/qt_http_client.h"

#include <QObject>

#include <memory>

/// Pages in the encodings Chinese sites send, labelled well, badly or not at
/// all, read by the lookup over HTTP.
class TestPageCharsets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void nameAndMarkerFoundWhereverTheBytesAllow_data();
    void nameAndMarkerFoundWhereverTheBytesAllow();
    void addEndsWithTheNameAndTheMarker_data();
    void addEndsWithTheNameAndTheMarker();

private:
    std::unique_ptr<fixtures::HttpFixtureServer> m_server;
    platform::QtHttpClient m_http;
};
