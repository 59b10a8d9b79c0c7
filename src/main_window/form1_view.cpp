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
#include <QTextCursor>
#include <QTextDocument>
#include <QtGui/private/qtextdocument_p.h>

#include <algorithm>
#include <functional>

namespace {

// Calls `visit` with the box's text in pieces, in order, CR LF for each
// paragraph break: joined, they are the text. The pieces are views of the
// document's own buffer, read fragment by fragment as the document reads its
// raw text itself, so that nothing is copied. Qt's public reads of part of a
// document (a block's text, a cursor's selection) search the document's tree
// for every paragraph: 0.7 s for a 100 MB paste, five times a whole copy.
// toPlainText() would also turn no-break spaces into spaces; the raw text
// keeps every character and marks each paragraph break with U+2029.
void forEachPiece(const QPlainTextEdit &box, const std::function<void(QStringView)> &visit) {
    const QTextDocumentPrivate *document = QTextDocumentPrivate::get(box.document());
    const QString buffer = document->buffer();
    // The document ends in a paragraph break that is not part of its text.
    qsizetype left = document->length() - 1;
    for (auto fragment = document->begin(); fragment != document->end() && left > 0; ++fragment) {
        const QTextFragmentData *data = fragment.value();
        QStringView rest = QStringView(buffer).sliced(
            data->stringPosition, std::min<qsizetype>(data->size_array[0], left));
        left -= rest.size();
        for (qsizetype at; (at = rest.indexOf(QChar::ParagraphSeparator)) >= 0;) {
            if (at > 0)
                visit(rest.first(at));
            visit(platform::lineBreak);
            rest = rest.sliced(at + 1);
        }
        if (!rest.isEmpty())
            visit(rest);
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
    // and U+2029. Ctrl+Z brings back what the box held: a paste or a
    // double-click by mistake loses nothing.
    main_window::replaceUndoably(*m_form.text1(), text);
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
