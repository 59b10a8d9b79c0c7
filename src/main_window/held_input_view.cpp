// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/held_input_view.h"

#include "platform/command_step.h"

#include <utility>

namespace main_window {

using platform::runStep;

// Keeps a command's writes to the input text, the count and Add's state in optionals: getters
// prefer a held value to the real view's, and commit() empties them into that view.
void HeldInputView::run(platform::MainView &view,
                        const std::function<void(platform::MainView &)> &command) {
    HeldInputView held(view);
    command(held);
    // Reached only if the command returns: when it throws, the held writes vanish with `held` and
    // never reach the real view.
    held.commit();
}

void HeldInputView::commit() {
    // Each taken first: a write that fails is not made again by a later commit.
    if (m_heldInput)
        runStep(
            [&, text = *std::exchange(m_heldInput, std::nullopt)] { m_view.setInputText(text); });
    if (m_heldCount)
        runStep(
            [&, text = *std::exchange(m_heldCount, std::nullopt)] { m_view.setCountText(text); });
    // Tests that a state is held, not which one: a held false still disables Add.
    if (m_heldAdd)
        runStep([&, enabled = *std::exchange(m_heldAdd, std::nullopt)] {
            m_view.setAddEnabled(enabled);
        });
}

QString HeldInputView::inputText() const {
    return m_heldInput ? *m_heldInput : m_view.inputText();
}

void HeldInputView::readInputText(const std::function<void(QStringView piece)> &visit) const {
    // Held text comes as one piece, even when empty, line breaks included.
    if (m_heldInput)
        visit(*m_heldInput);
    else
        m_view.readInputText(visit);
}

void HeldInputView::setInputText(const QString &text) {
    m_heldInput = text;
}

QString HeldInputView::countText() const {
    return m_heldCount ? *m_heldCount : m_view.countText();
}

bool HeldInputView::isAddEnabled() const {
    return m_heldAdd ? *m_heldAdd : m_view.isAddEnabled();
}

} // namespace main_window
