#include "main_window/form1_view.h"

#include "main_window/form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace {

// toPlainText() would turn no-break spaces into spaces; the raw text keeps
// every character and marks each paragraph break with U+2029.
QString boxText(const QPlainTextEdit &box) {
    return box.document()->toRawText().replace(QChar::ParagraphSeparator, u"\r\n"_s);
}

} // namespace

Form1View::Form1View(Form1 &form)
    : m_form(form) {}

QString Form1View::inputText() const {
    return boxText(*m_form.text1());
}

void Form1View::setInputText(const QString &text) {
    // The document makes one paragraph break of each CR LF, lone CR, lone LF
    // and U+2029; one call lays the whole text out once.
    m_form.text1()->setPlainText(text);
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
