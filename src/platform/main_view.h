// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <functional>

namespace platform {

/// The main window as the commands see it: the texts of its boxes, the result
/// caption and the state of the Add button. Texts cross this seam with CR LF
/// between lines, whatever the widgets keep internally.
class MainView {
public:
    MainView() = default;
    MainView(const MainView &) = delete;
    MainView &operator=(const MainView &) = delete;
    virtual ~MainView() = default;

    /// Text1: the pasted text, later the code list.
    virtual QString inputText() const = 0;
    virtual void setInputText(const QString &text) = 0;
    /// Calls `visit` with Text1's text in pieces, in order: joined, they are
    /// inputText(). A window hands out the pieces as its box holds them, so
    /// that Filter searches a long text without a copy of it.
    virtual void readInputText(const std::function<void(QStringView piece)> &visit) const {
        visit(inputText());
    }

    /// Text2: the count that the last Filter wrote.
    virtual QString countText() const = 0;
    virtual void setCountText(const QString &text) = 0;

    /// Text3: the failure lines of the last Add.
    virtual QString failureText() const = 0;
    virtual void setFailureText(const QString &text) = 0;
    /// Appends to Text3 without reading it back, so a long run stays linear.
    virtual void appendFailureText(const QString &text) = 0;

    /// Label2: the result line.
    virtual QString resultCaption() const = 0;
    virtual void setResultCaption(const QString &text) = 0;

    /// Command2, the Add button.
    virtual bool isAddEnabled() const = 0;
    virtual void setAddEnabled(bool enabled) = 0;
};

} // namespace platform
