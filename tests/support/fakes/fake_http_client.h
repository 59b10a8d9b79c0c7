// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/http_client.h"

#include <QList>

#include <utility>

/// Records every request and answers each with the same outcome: unless told
/// otherwise, a network that answers nothing.
class FakeHttpClient final : public platform::HttpClient {
public:
    FakeHttpClient()
        : m_answer(noNetwork()) {}
    explicit FakeHttpClient(platform::HttpOutcome answer)
        : m_answer(std::move(answer)) {}

    platform::HttpOutcome send(const platform::HttpRequest &request) override {
        requests.append(request);
        return m_answer;
    }
    void abort() override {}

    QList<platform::HttpRequest> requests;

private:
    static platform::HttpFailure noNetwork() {
        platform::HttpFailure failure;
        failure.kind = platform::HttpFailureKind::NetworkFailed;
        return failure;
    }

    platform::HttpOutcome m_answer;
};
