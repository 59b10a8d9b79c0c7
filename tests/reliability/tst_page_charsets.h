// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "http_fixture_test.h"
#include "platform/network/curl_http_client.h"

#include <QObject>

#include <memory>

/// Pages in the encodings Chinese sites send, labelled well, badly or not at
/// all, read by the lookup over HTTP.
class TestPageCharsets : public HttpFixtureTest {
    Q_OBJECT

private Q_SLOTS:
    void nameAndMarkerFoundWhereverTheBytesAllow_data();
    void nameAndMarkerFoundWhereverTheBytesAllow();
    void addEndsWithTheNameAndTheMarker_data();
    void addEndsWithTheNameAndTheMarker();

private:
    platform::CurlHttpClient m_http;
};
