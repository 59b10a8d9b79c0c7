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

QString HeldInputView::inputTextBetween(QChar before, QChar after) const {
    return m_heldInput ? before + *m_heldInput + after : m_view.inputTextBetween(before, after);
}

void HeldInputView::setInputText(const QString &text) {
    m_heldInput = text;
}

} // namespace main_window
