// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/message_box.h"
#include "platform/widgets/qt_message_box.h"

#include <QStringList>

class QWidget;

/// Records every box; shows it for real too, over the window it was given,
/// while `showBoxes` is set.
class RecordingMessages final : public platform::MessageBox {
public:
    RecordingMessages() = default;
    explicit RecordingMessages(QWidget *parent)
        : m_boxes(parent) {}

    /// Title and text of each box, as "title|text".
    QStringList shown;
    /// The titles and the texts of the boxes, in order.
    QStringList titles;
    QStringList texts;
    bool showBoxes = false;

    /// The window that the boxes shown for real are over.
    void showOver(QWidget *window) { m_boxes.setParent(window); }
    void information(const QString &title, const QString &text) override {
        shown.append(title + u'|' + text);
        titles.append(title);
        texts.append(text);
        if (showBoxes)
            m_boxes.information(title, text);
    }

private:
    platform::QtMessageBox m_boxes;
};
