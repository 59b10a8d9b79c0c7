// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// The proxy chosen from the environment's variables, as libcurl chooses it.
class TestProxySettings : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void choosesTheVariableOfTheScheme_data();
    void choosesTheVariableOfTheScheme();
    void noProxyExemptsHostsAsLibcurlDoes_data();
    void noProxyExemptsHostsAsLibcurlDoes();
};
