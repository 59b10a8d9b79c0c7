// SPDX-FileCopyrightText: 2026 The Pindrel developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#include "main_window/form1.h"

#include "app_identity.h"
#include "main_window/long_line_layout.h"
#include "main_window/texts.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>

#include <iterator>

using namespace Qt::StringLiterals;

namespace main_window {

namespace {

// The layout is drawn in twips; 15 of them make one pixel at 96 dpi.
constexpr int twipsPerPixel = 15;

QRect fromTwips(int left, int top, int width, int height) {
    return {left / twipsPerPixel, top / twipsPerPixel, width / twipsPerPixel,
            height / twipsPerPixel};
}

QPlainTextEdit *multiLineBox(QWidget *parent, const QString &name, const QString &accessibleName,
                             const QString &description) {
    auto *box = new QPlainTextEdit(parent);
    // Long pasted lines are laid out whole, in time that grows with their length.
    LongLineLayout::install(*box);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    box->setAccessibleDescription(description);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A long code list has no spaces to break at; wrap inside words too.
    box->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab moves the focus on, as in every other control of the window.
    box->setTabChangesFocus(true);
    return box;
}

QPushButton *button(QWidget *parent, const QString &name, const QString &caption,
                    const QString &description) {
    auto *push = new QPushButton(caption, parent);
    push->setObjectName(name);
    push->setAccessibleDescription(description);
    // Enter in a text box must never press a button behind the user's back.
    push->setAutoDefault(false);
    push->setDefault(false);
    return push;
}

QLabel *label(QWidget *parent, const QString &name, const QString &caption) {
    auto *text = new QLabel(parent);
    // Named before its caption is set: assistive technology that is already
    // running asks for the label's interface then, and the name chooses it.
    text->setObjectName(name);
    // The result line can carry file names; never read them as markup.
    text->setTextFormat(Qt::PlainText);
    text->setText(caption);
    return text;
}

// The result line to assistive technology: a status bar, the role whose text
// screen readers read out on request and whose changes they are told of.
// QLabel sends a name change whenever its text changes; its name here is
// that text.
class AccessibleResultLine : public QAccessibleWidget {
public:
    explicit AccessibleResultLine(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StatusBar) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<const QLabel *>(widget())->text();
        return QAccessibleWidget::text(kind);
    }
};

// Form1 is a frame to assistive technology, as a main window is (a plain
// QWidget reads as a filler, which a screen reader does not announce as a
// window), and Label2 is the result line above.
QAccessibleInterface *accessibleInterface(const QString &key, QObject *object) {
    // The key is the class's name as its meta-object gives it.
    if (key == QLatin1StringView(Form1::staticMetaObject.className()))
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Window);
    if (key == u"QLabel"_s && object->objectName() == u"Label2"_s &&
        qobject_cast<Form1 *>(object->parent()))
        return new AccessibleResultLine(static_cast<QLabel *>(object));
    return nullptr;
}

} // namespace

Form1::Form1(QWidget *parent)
    : QWidget(parent) {
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(accessibleInterface);
        return true;
    }();
    setObjectName(u"Form1"_s);
    setWindowTitle(texts::titlePrefix.toString() + app_identity::version);
    setAccessibleDescription(texts::windowDescription.toString());
    // Fixed border: a title bar, minimize and close, no maximize box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(fromTwips(0, 0, 4815, 3390).size());

    createControls();
    placeControls();
    orderTabs();
    connectEvents();
    m_text1->setFocus(Qt::OtherFocusReason);
}

void Form1::createControls() {
    m_text1 = multiLineBox(this, u"Text1"_s, texts::inputName.toString(),
                           texts::inputDescription.toString());
    m_command1 =
        button(this, u"Command1"_s, texts::filter.toString(), texts::filterDescription.toString());
    m_text2 = new QLineEdit(this);
    m_text2->setObjectName(u"Text2"_s);
    m_text2->setAccessibleName(texts::countName.toString());
    m_text2->setAccessibleDescription(texts::countDescription.toString());
    m_text2->setEnabled(false);
    // Only Filter writes the count: read-only, assistive technology reads it
    // as a text it cannot change, not as an editable one that is disabled.
    m_text2->setReadOnly(true);
    m_command2 =
        button(this, u"Command2"_s, texts::add.toString(), texts::addDescription.toString());
    m_command2->setEnabled(false);
    m_label1 = label(this, u"Label1"_s, texts::total.toString());
    // "共计" is the count's label: Text2 is labelled by it.
    m_label1->setBuddy(m_text2);
    m_text3 = multiLineBox(this, u"Text3"_s, texts::failuresName.toString(),
                           texts::failuresDescription.toString());
    m_label2 = label(this, u"Label2"_s, texts::resultInformation.toString());
    m_label2->setAccessibleDescription(texts::resultDescription.toString());
    m_command3 =
        button(this, u"Command3"_s, texts::paste.toString(), texts::pasteDescription.toString());
    // Text2 covers the right part of Label1's box and is drawn above it.
    m_text2->raise();
}

void Form1::placeControls() {
    m_text1->setGeometry(fromTwips(120, 120, 3735, 1575));
    m_command1->setGeometry(fromTwips(3960, 720, 735, 255));
    m_text2->setGeometry(fromTwips(4200, 1755, 495, 270));
    m_command2->setGeometry(fromTwips(3960, 1320, 735, 255));
    m_label1->setGeometry(fromTwips(3840, 1800, 495, 255));
    m_text3->setGeometry(fromTwips(120, 2160, 4575, 1095));
    m_label2->setGeometry(fromTwips(120, 1800, 3615, 255));
    m_command3->setGeometry(fromTwips(3960, 120, 735, 255));
}

void Form1::orderTabs() {
    // Text2 and the labels are in the chain by index only; they never take focus.
    QWidget *const chain[] = {m_text1, m_command1, m_text2, m_command2, m_text3, m_command3};
    for (std::size_t i = 1; i < std::size(chain); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void Form1::connectEvents() {
    connect(m_command3, &QPushButton::clicked, this, &Form1::pasteClicked);
    connect(m_command1, &QPushButton::clicked, this, &Form1::filterClicked);
    connect(m_command2, &QPushButton::clicked, this, &Form1::addClicked);
    m_text1->viewport()->installEventFilter(this);
}

bool Form1::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_text1->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // Swallowed, so the box never selects the word under the pointer first.
        Q_EMIT inputDoubleClicked();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace main_window
