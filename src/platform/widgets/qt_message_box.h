// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/message_box.h"

class QWidget;

namespace platform {

/// QMessageBox over a parent window.
class QtMessageBox final : public MessageBox {
public:
    explicit QtMessageBox(QWidget *parent = nullptr)
        : m_parent(parent) {}

    void setParent(QWidget *parent) { m_parent = parent; }
    void information(const QString &title, const QString &text) override;

private:
    QWidget *m_parent = nullptr;
};

} // namespace platform
