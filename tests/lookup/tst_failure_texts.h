// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>

/// The lookup's words for every way a request can fail: each kind the
/// client reports, and each error of libcurl's and of OpenSSL's certificate
/// check that it maps to one, has a sentence of its own in Chinese.
class TestFailureTexts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyKindIsToldInChinese_data();
    void everyKindIsToldInChinese();
    void everyErrorOfTheLibrariesIsToldInChinese_data();
    void everyErrorOfTheLibrariesIsToldInChinese();
    void sentencesGiveTheirDetail_data();
    void sentencesGiveTheirDetail();
};
