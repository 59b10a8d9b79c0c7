// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/undoable_replacement.h"

#include <QAbstractUndoItem>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>
#include <QTextDocument>

#include <optional>
#include <utility>

namespace main_window {

namespace {

// What the window shows for one side of a replacement: the box's text (raw:
// every character, each paragraph break as U+2029, which the box turns back
// into one), the count and Add's state.
struct Side {
    QString text;
    QString count;
    bool addEnabled = false;
};

class WholeTextHistory;

// The replacement as the document's history holds it. Kept as the history's
// text, one string, it costs two bytes a character; an edit block would
// record a step for every line removed and inserted, and the document would
// keep every text it ever held (Filter took a quarter longer on a 10 MB
// paste, and a 100 MB paste took 175 MiB more).
class WholeTextSwap final : public QAbstractUndoItem {
public:
    explicit WholeTextSwap(WholeTextHistory &history)
        : m_history(&history) {}
    ~WholeTextSwap() override;

    void undo() override;
    void redo() override;

private:
    QPointer<WholeTextHistory> m_history;
};

// The replacements of one box: the side of the last one that is not shown,
// and the swap that shows it.
class WholeTextHistory final : public QObject {
    Q_OBJECT

public:
    // The history of `box`, attached on first use.
    static WholeTextHistory &of(QPlainTextEdit &box) {
        WholeTextHistory *history = find(box);
        return history != nullptr ? *history : *new WholeTextHistory(box);
    }

    // The history of `box` if it has one, else nullptr.
    static WholeTextHistory *find(QPlainTextEdit &box) {
        return box.findChild<WholeTextHistory *>(QString(), Qt::FindDirectChildrenOnly);
    }

    void replace(const QString &text, const CommandControls &controls) {
        // The undo or redo asked for last comes first: its step is the one
        // this replacement then keeps.
        settle();
        // The one step kept is this replacement's, with its own controls.
        m_count = &controls.count;
        m_add = &controls.add;
        std::optional<Side> before = shownIfKept();
        // setPlainText empties the history and lets go of every text it kept;
        // the one step added afterwards is all that undo then finds.
        m_box.setPlainText(text);
        if (before)
            keep(std::move(*before), true);
    }

    // The document undid (or redid) the step: the swap follows from the
    // event loop, or sooner when settled.
    void requested(bool undo) {
        if (m_placingStep)
            return;
        m_wantBefore = undo;
        if (std::exchange(m_swapPending, true))
            return;
        QMetaObject::invokeMethod(this, &WholeTextHistory::settle, Qt::QueuedConnection);
    }

    // Makes the swap asked for, if it is not made yet.
    void settle() {
        if (std::exchange(m_swapPending, false))
            swap();
    }

    void forget(const WholeTextSwap &step) {
        if (m_step == &step) {
            m_step = nullptr;
            m_hidden.reset();
        }
    }

private:
    explicit WholeTextHistory(QPlainTextEdit &box)
        : QObject(&box)
        , m_box(box) {}

    // What the window shows, unless its text is too long to keep.
    std::optional<Side> shownIfKept() const {
        // The document counts one more character: its last paragraph's end.
        if (m_box.document()->characterCount() - 1 > longestKeptText)
            return std::nullopt;
        return Side{m_box.document()->toRawText(), m_count ? m_count->text() : QString(),
                    m_add && m_add->isEnabled()};
    }

    void show(const Side &side) {
        // Also drops what typing after the replacement left to redo.
        m_box.setPlainText(side.text);
        if (m_count)
            m_count->setText(side.count);
        if (m_add)
            m_add->setEnabled(side.addEnabled);
    }

    // Holds `hidden` for the one step of the history, as what undo brings
    // back (`before`) or what redo does.
    void keep(Side hidden, bool before) {
        m_hidden = std::move(hidden);
        m_hiddenIsBefore = before;
        QTextDocument &document = *m_box.document();
        m_step = new WholeTextSwap(*this);
        document.appendUndoItem(m_step);
        if (!before) {
            // The step goes where the undone one was: next for redo.
            m_placingStep = true;
            document.undo();
            m_placingStep = false;
        }
    }

    void swap() {
        if (!m_hidden || m_wantBefore != m_hiddenIsBefore)
            return; // the side asked for shows already
        std::optional<Side> shownNow = shownIfKept();
        const Side hidden = *std::exchange(m_hidden, std::nullopt);
        const bool wasBefore = m_hiddenIsBefore;
        show(hidden);
        if (shownNow)
            keep(std::move(*shownNow), !wasBefore);
    }

    QPlainTextEdit &m_box;
    QPointer<QLineEdit> m_count;
    QPointer<QWidget> m_add;
    WholeTextSwap *m_step = nullptr;
    std::optional<Side> m_hidden;
    bool m_hiddenIsBefore = true; // whether undo or redo shows m_hidden
    bool m_wantBefore = false;    // what the document's last undo or redo asked for
    bool m_swapPending = false;   // asked for and not made yet
    bool m_placingStep = false;
};

WholeTextSwap::~WholeTextSwap() {
    if (m_history)
        m_history->forget(*this);
}

void WholeTextSwap::undo() {
    if (m_history)
        m_history->requested(true);
}

void WholeTextSwap::redo() {
    if (m_history)
        m_history->requested(false);
}

} // namespace

void replaceUndoably(QPlainTextEdit &box, const QString &text, const CommandControls &controls) {
    WholeTextHistory::of(box).replace(text, controls);
}

void settlePendingSwap(QPlainTextEdit &box) {
    if (WholeTextHistory *history = WholeTextHistory::find(box))
        history->settle();
}

} // namespace main_window

#include "undoable_replacement.moc"
