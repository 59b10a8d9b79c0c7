// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "reference_regex.h"

#include <QStringList>

/// Reference engines that fail on demand: the `failing`th engine made (counting
/// from 1, 0 for every one) either cannot be created or fails in its search.
/// Records the pattern of every engine asked for.
class FakeRegexEngines final : public platform::RegexEngineFactory {
public:
    enum class Failure { None, OnCreate, OnSearch };

    explicit FakeRegexEngines(Failure failure = Failure::None, int failing = 0)
        : m_failure(failure)
        , m_failing(failing) {}

    std::unique_ptr<platform::RegexEngine> create(const QString &pattern,
                                                  platform::RegexOptions options) const override {
        m_patterns.append(pattern);
        const bool fails = m_failing == 0 || m_failing == m_patterns.size();
        if (fails && m_failure == Failure::OnCreate)
            throw platform::RegexError("the regular-expression component is not available");
        auto engine = reference::regexEngines().create(pattern, options);
        if (fails && m_failure == Failure::OnSearch)
            return std::make_unique<FailingEngine>();
        return engine;
    }

    /// The patterns of the engines asked for, in order.
    const QStringList &patterns() const { return m_patterns; }

private:
    class FailingEngine final : public platform::RegexEngine {
    public:
        void visitSpans(const QString &,
                        const std::function<void(platform::RegexSpan)> &) const override {
            throw platform::RegexError("the regular-expression search failed");
        }
    };

    Failure m_failure = Failure::None;
    int m_failing = 0;
    mutable QStringList m_patterns;
};
