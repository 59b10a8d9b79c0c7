#include "main_window/form1_view.h"

#include "main_window/form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The box's text with CR LF between lines, between `before` and `after` when
// given. toPlainText() would turn no-break spaces into spaces; the raw text
// keeps every character and marks each paragraph break with U+2029. It is the
// only copy made: it grows in place, and one pass from its end moves every
// character to where it belongs, a break becoming CR LF. (Replacing the
// breaks one after another would move the rest of the text for each.)
QString boxText(const QPlainTextEdit &box, std::optional<QChar> before = std::nullopt,
                std::optional<QChar> after = std::nullopt) {
    QString text = box.document()->toRawText();
    const qsizetype rawSize = text.size();
    const qsizetype breaks = std::count(text.cbegin(), text.cend(), QChar::ParagraphSeparator);
    text.resize(rawSize + breaks + (before ? 1 : 0) + (after ? 1 : 0));
    QChar *const units = text.data();
    qsizetype to = text.size();
    if (after)
        units[--to] = *after;
    for (qsizetype from = rawSize; from-- > 0;) {
        const QChar unit = units[from];
        if (unit == QChar::ParagraphSeparator) {
            units[--to] = u'\n';
            units[--to] = u'\r';
        } else {
            units[--to] = unit;
        }
    }
    if (before)
        units[--to] = *before;
    return text;
}

} // namespace

Form1View::Form1View(Form1 &form)
    : m_form(form) {}

QString Form1View::inputText() const {
    return boxText(*m_form.text1());
}

QString Form1View::inputTextBetween(QChar before, QChar after) const {
    return boxText(*m_form.text1(), before, after);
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
