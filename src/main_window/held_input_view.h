// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/main_view.h"

#include <optional>

namespace main_window {

/// A view that holds what a command writes into Text1 and hands it to the real
/// view once, on commit(); reads of Text1 see the held text. Every other
/// control passes straight through. A text box lays out every text it is
/// given, a few microseconds a line, and within one command only the last
/// text is ever seen.
class HeldInputView final : public platform::MainView {
public:
    /// Holds Text1's writes for `view`, which must outlive it.
    explicit HeldInputView(platform::MainView &view)
        : m_view(view) {}

    /// Writes the last text given to Text1, if any, into the real view.
    void commit();

    QString inputText() const override;
    void setInputText(const QString &text) override;
    void readInputText(const std::function<void(QStringView piece)> &visit) const override;
    QString countText() const override { return m_view.countText(); }
    void setCountText(const QString &text) override { m_view.setCountText(text); }
    QString failureText() const override { return m_view.failureText(); }
    void setFailureText(const QString &text) override { m_view.setFailureText(text); }
    void appendFailureText(const QString &text) override { m_view.appendFailureText(text); }
    QString resultCaption() const override { return m_view.resultCaption(); }
    void setResultCaption(const QString &text) override { m_view.setResultCaption(text); }
    bool isAddEnabled() const override { return m_view.isAddEnabled(); }
    void setAddEnabled(bool enabled) override { m_view.setAddEnabled(enabled); }

private:
    platform::MainView &m_view;
    std::optional<QString> m_heldInput;
};

} // namespace main_window
