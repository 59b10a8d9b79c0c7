// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/held_input_view.h"

#include <utility>

namespace main_window {

void HeldInputView::commit() {
    if (!m_heldInput)
        return;
    // Taken first: a write that fails is not made again by a later commit.
    const QString text = *std::exchange(m_heldInput, std::nullopt);
    m_view.setInputText(text);
}

QString HeldInputView::inputText() const {
    return m_heldInput ? *m_heldInput : m_view.inputText();
}

void HeldInputView::readInputText(const std::function<void(QStringView piece)> &visit) const {
    if (m_heldInput)
        visit(*m_heldInput);
    else
        m_view.readInputText(visit);
}

void HeldInputView::setInputText(const QString &text) {
    m_heldInput = text;
}

} // namespace main_window
