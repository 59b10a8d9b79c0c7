// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/form1_view.h"

#include "main_window/form1.h"
#include "main_window/undoable_replacement.h"
#include "platform/line_break.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

namespace main_window {

namespace {

// Calls `visit` with the box's text in pieces, in order, CR LF for each
// paragraph break: joined, they are the text. Each paragraph is read as it
// stands, every character kept; toPlainText() would turn no-break spaces into
// spaces and U+2028 into line feeds. A cursor could read a long paragraph a
// stretch at a time, but in one whose layout holds no line it first has
// Qt's engine read all of it, at more cost than the one copy made here.
void forEachPiece(const QPlainTextEdit &box, const std::function<void(QStringView)> &visit) {
    for (QTextBlock block = box.document()->firstBlock(); block.isValid();) {
        if (block.length() > 1)
            visit(block.text());
        block = block.next();
        if (block.isValid())
            visit(platform::lineBreak);
    }
}

// The box's text with CR LF between lines, made in one copy of the right size.
QString boxText(const QPlainTextEdit &box) {
    const QTextDocument &document = *box.document();
    QString text;
    text.reserve(document.characterCount() - 1 + document.blockCount() - 1);
    forEachPiece(box, [&](QStringView piece) { text += piece; });
    return text;
}

} // namespace

Form1View::Form1View(Form1 &form)
    : m_form(form) {}

QString Form1View::inputText() const {
    return boxText(*m_form.text1());
}

void Form1View::readInputText(const std::function<void(QStringView piece)> &visit) const {
    forEachPiece(*m_form.text1(), visit);
}

void Form1View::setInputText(const QString &text) {
    // The document makes one paragraph break of each CR LF, lone CR, lone LF
    // and U+2029. Ctrl+Z brings back what the box held, with the count and
    // Add's state: a paste or a double-click by mistake loses nothing, and Add
    // never takes the lines of a raw post for codes.
    replaceUndoably(*m_form.text1(), text, {*m_form.text2(), *m_form.command2()});
}

QString Form1View::countText() const {
    return m_form.text2()->text();
}

void Form1View::setCountText(const QString &text) {
    m_form.text2()->setText(text);
}

QString Form1View::failureText() const {
    return boxText(*m_form.text3());
}

void Form1View::setFailureText(const QString &text) {
    m_form.text3()->setPlainText(text);
}

void Form1View::appendFailureText(const QString &text) {
    // Inserting at the end costs the new text only, however long the box is.
    QTextCursor end(m_form.text3()->document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
}

QString Form1View::resultCaption() const {
    return m_form.label2()->text();
}

void Form1View::setResultCaption(const QString &text) {
    m_form.label2()->setText(text);
}

bool Form1View::isAddEnabled() const {
    return m_form.command2()->isEnabled();
}

void Form1View::setAddEnabled(bool enabled) {
    m_form.command2()->setEnabled(enabled);
}

} // namespace main_window
