// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/widgets/qt_message_box.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

void QtMessageBox::information(const QString &title, const QString &text) {
    // Over the topmost modal dialog (the batch's progress) when one is up, so
    // that the box is stacked above it and takes the input.
    QWidget *modal = QApplication::activeModalWidget();
    QMessageBox::information(modal != nullptr ? modal : m_parent, title, text, QMessageBox::Ok);
}

} // namespace platform
