// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/main_view.h"

namespace main_window {

class Form1;

/// The window seam over a real Form1. The text boxes keep paragraphs rather
/// than line-break characters; this view hands out CR LF between lines and
/// every other character exactly as the box holds it.
class Form1View final : public platform::MainView {
public:
    /// A view of `form`, which must outlive it.
    explicit Form1View(Form1 &form);

    QString inputText() const override;
    void setInputText(const QString &text) override;
    void readInputText(const std::function<void(QStringView piece)> &visit) const override;
    QString countText() const override;
    void setCountText(const QString &text) override;
    QString failureText() const override;
    void setFailureText(const QString &text) override;
    void appendFailureText(const QString &text) override;
    QString resultCaption() const override;
    void setResultCaption(const QString &text) override;
    bool isAddEnabled() const override;
    void setAddEnabled(bool enabled) override;

private:
    Form1 &m_form;
};

} // namespace main_window
