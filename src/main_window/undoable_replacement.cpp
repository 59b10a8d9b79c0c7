// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/undoable_replacement.h"

#include <QAbstractUndoItem>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>
#include <utility>

namespace main_window {

namespace {

class WholeTextHistory;

// The replacement as the box's history holds it: whichever of the two texts
// the box does not show, swapped in on undo and on redo. Kept as one string
// it costs two bytes a character. An edit block would record a step for
// every line removed and every line inserted, and the document would keep
// every text it ever held: Filter took a quarter longer on a 10 MB paste,
// and a 100 MB paste took 175 MiB more.
class WholeTextSwap final : public QAbstractUndoItem {
public:
    WholeTextSwap(WholeTextHistory &history, QTextDocument &document, QString hidden);
    ~WholeTextSwap() override;

    void undo() override;
    void redo() override;

    QString takeHidden() { return std::exchange(m_hidden, QString()); }

    // The swap as the document's own step: the document runs it with its
    // history off, so the edit is recorded nowhere. It keeps the text taken
    // away until the box's next replacement.
    void swapInPlace() {
        // Raw text keeps every character, each paragraph break as U+2029,
        // which the cursor turns back into one.
        QString shown = m_document.toRawText();
        QTextCursor whole(&m_document);
        whole.select(QTextCursor::Document);
        whole.insertText(m_hidden);
        m_hidden = std::move(shown);
    }

private:
    QPointer<WholeTextHistory> m_history;
    QTextDocument &m_document;
    QString m_hidden;
};

// The replacements of one box and their undo and redo. Ctrl+Z and redo from
// the keyboard make the swap a replacement of its own: the document lets go
// of the text it showed, and the cursor starts at the top, as after a paste
// (at the end, where the document would put it, the whole of a long line
// must be laid out first: seconds for a pasted line of 10 MB). Undo and redo
// from the box's menu swap in place.
class WholeTextHistory final : public QObject {
    Q_OBJECT

public:
    // The history of `box`, attached on first use.
    static WholeTextHistory &of(QPlainTextEdit &box) {
        auto *history = box.findChild<WholeTextHistory *>(QString(), Qt::FindDirectChildrenOnly);
        return history != nullptr ? *history : *new WholeTextHistory(box);
    }

    void replace(const QString &text) {
        // The document counts one more character: its last paragraph's end.
        if (m_box.document()->characterCount() - 1 > kLongestKeptText) {
            // Emptying the history drops the step, if any, and its text too.
            m_box.setPlainText(text);
            return;
        }
        QString replaced = m_box.document()->toRawText();
        // setPlainText empties the history and lets go of every text it
        // kept; the one step added afterwards is all that Ctrl+Z then finds.
        m_box.setPlainText(text);
        push(std::move(replaced));
    }

    // The document undoes (or redoes) `step`.
    void stepped(WholeTextSwap &step, bool undone) {
        if (m_placingStep)
            return;
        if (m_keyStepRunning)
            m_requested = undone;
        else
            step.swapInPlace();
    }

    void forget(const WholeTextSwap &step) {
        if (m_step == &step)
            m_step = nullptr;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == &m_box && event->type() == QEvent::KeyPress && !m_box.isReadOnly()) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                keyStep(key->matches(QKeySequence::Undo));
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    explicit WholeTextHistory(QPlainTextEdit &box)
        : QObject(&box)
        , m_box(box) {
        box.installEventFilter(this);
    }

    void keyStep(bool undo) {
        QTextDocument &document = *m_box.document();
        QTextCursor placed = m_box.textCursor();
        m_requested.reset();
        m_keyStepRunning = true;
        undo ? document.undo(&placed) : document.redo(&placed);
        m_keyStepRunning = false;
        if (!m_requested || m_step == nullptr) {
            // One of the box's own steps, typing for one.
            m_box.setTextCursor(placed);
            return;
        }
        QString shown = document.toRawText();
        // Also drops what typing after the replacement left to redo.
        m_box.setPlainText(m_step->takeHidden());
        push(std::move(shown));
        if (*m_requested) {
            // The fresh step goes where the undone one was: next for redo.
            m_placingStep = true;
            document.undo();
            m_placingStep = false;
        }
    }

    void push(QString hidden) {
        QTextDocument &document = *m_box.document();
        m_step = new WholeTextSwap(*this, document, std::move(hidden));
        document.appendUndoItem(m_step);
    }

    QPlainTextEdit &m_box;
    WholeTextSwap *m_step = nullptr;
    bool m_keyStepRunning = false;
    bool m_placingStep = false;
    // Whether the key's step undid (true) or redid the swap.
    std::optional<bool> m_requested;
};

WholeTextSwap::WholeTextSwap(WholeTextHistory &history, QTextDocument &document, QString hidden)
    : m_history(&history)
    , m_document(document)
    , m_hidden(std::move(hidden)) {}

WholeTextSwap::~WholeTextSwap() {
    if (m_history)
        m_history->forget(*this);
}

void WholeTextSwap::undo() {
    if (m_history)
        m_history->stepped(*this, true);
}

void WholeTextSwap::redo() {
    if (m_history)
        m_history->stepped(*this, false);
}

} // namespace

void replaceUndoably(QPlainTextEdit &box, const QString &text) {
    WholeTextHistory::of(box).replace(text);
}

} // namespace main_window

#include "undoable_replacement.moc"
