// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

// Checks the search for the name in a page by fixed examples, against a regular expression, and on
// very large pages.
class TestFileNameSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void findsTheTextOfTheFirstNameElement_data();
    void findsTheTextOfTheFirstNameElement();
    void agreesWithTheNamePattern();
    void handlesPagesTooBigForThePattern_data();
    void handlesPagesTooBigForThePattern();
};
