// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/main_view.h"

#include <functional>
#include <optional>

namespace main_window {

/// A view that holds what a command writes into Text1, Text2 and Add's state
/// and hands each to the real view once, on commit(); reads see the held
/// values. Every other control passes straight through. A text box lays out
/// every text it is given, a few microseconds a line, and within one command
/// only the last text is ever seen.
class HeldInputView final : public platform::MainView {
public:
    /// Holds the writes for `view`, which must outlive it.
    explicit HeldInputView(platform::MainView &view)
        : m_view(view) {}

    /// Runs `command` over `view` with its writes held, then commits them:
    /// how the window runs Filter, which writes Text1 at two of its steps.
    static void run(platform::MainView &view,
                    const std::function<void(platform::MainView &)> &command);

    /// Writes the last value given to each held control, if any, into the
    /// real view, each as a step of its own: Text1 first, so that its undo
    /// step keeps the count and Add's state as they were before the command.
    void commit();

    QString inputText() const override;
    void setInputText(const QString &text) override;
    void readInputText(const std::function<void(QStringView piece)> &visit) const override;
    QString countText() const override;
    void setCountText(const QString &text) override { m_heldCount = text; }
    QString failureText() const override { return m_view.failureText(); }
    void setFailureText(const QString &text) override { m_view.setFailureText(text); }
    void appendFailureText(const QString &text) override { m_view.appendFailureText(text); }
    QString resultCaption() const override { return m_view.resultCaption(); }
    void setResultCaption(const QString &text) override { m_view.setResultCaption(text); }
    bool isAddEnabled() const override;
    void setAddEnabled(bool enabled) override { m_heldAdd = enabled; }

private:
    platform::MainView &m_view;
    std::optional<QString> m_heldInput;
    std::optional<QString> m_heldCount;
    std::optional<bool> m_heldAdd;
};

} // namespace main_window
