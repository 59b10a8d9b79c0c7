// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fakes/fake_regex_engines.h"
#include "random_text.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

/// A raw code list of `lines`: CR LF after each, or no value when empty.
inline std::optional<QString> rawList(const QStringList &lines) {
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(u"\r\n"_s) + u"\r\n"_s;
}

/// The lines of a raw code list (none for no value).
inline QStringList linesOf(const std::optional<QString> &list) {
    if (!list)
        return {};
    QStringList lines = list->split(u"\r\n"_s);
    lines.removeLast();
    return lines;
}

/// Text with the given UTF-16 code unit in the middle of `before` and `after`.
inline QString withUnit(const QString &before, char16_t unit, const QString &after) {
    return before + QChar(unit) + after;
}

/// The columns "failure", "failingEngine" and "enginesAskedFor", with a row
/// for each way the a-e engine (made first) and the t/f one fail: a failing
/// a-e engine leaves the t/f one unmade.
inline void addEngineFailureRows() {
    QTest::addColumn<FakeRegexEngines::Failure>("failure");
    QTest::addColumn<int>("failingEngine");
    QTest::addColumn<int>("enginesAskedFor");

    QTest::newRow("a-e, engine not created") << FakeRegexEngines::Failure::OnCreate << 1 << 1;
    QTest::newRow("a-e, search fails") << FakeRegexEngines::Failure::OnSearch << 1 << 1;
    QTest::newRow("t/f, engine not created") << FakeRegexEngines::Failure::OnCreate << 2 << 2;
    QTest::newRow("t/f, search fails") << FakeRegexEngines::Failure::OnSearch << 2 << 2;
}
